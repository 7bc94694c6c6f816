#pragma once
#include "DataSet.h"

#include <QByteArray>
#include <vector>

// The XML data packet of client datasets (the DATAPACKET format the suite's
// programs save their in-memory tables in): the field list in METADATA and one
// ROW element per record, each non-null value an attribute of the row.

struct TDataPacketContent {
    std::vector<TFieldDef> FieldDefs;
    std::vector<std::vector<TValue>> Rows; // final values, in packet order
};

// Writes every visible row of `ds` in its current order, as UTF-8. The output
// depends only on the structure and the values, never on time or locale.
QByteArray WriteDataPacket(const TDataSet& ds);

// Reads a packet, merging its change log into final values: deleted rows are
// dropped, a modification overlays the original row it follows. Raises
// EDatabaseError for a packet that is not well-formed or not a data packet.
TDataPacketContent ReadDataPacket(const QByteArray& xml);
