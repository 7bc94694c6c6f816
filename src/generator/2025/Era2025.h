#pragma once
#include "GeradorXML.h"
#include "Periodicidade.h"

// The SICAP file rules of the 2025 layout, which the 2022 and 2021 layouts
// take over with their differences: the shared rules, monthly remittances.
// Its record-table module and builders join here; the older eras link this
// library and name only what they change.
const TEraLayout& Era2025();
const TPeriodicidade& Periodicidade2025();
