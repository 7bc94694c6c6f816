#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;

// What distinguishes the SICAP files of one layout era. The file format itself
// is the same for every era; an era only brings data.
struct TEraLayout {
    // Records of `elemento` are written only when at least one of `campos`
    // holds something other than `zero` (a null counts as nothing).
    struct FiltroRegistros {
        QString elemento;
        QStringList campos;
        QString zero = QStringLiteral("0.00");
    };
    // In records of `elemento`, a field labelled `rotulo` whose value is empty
    // is left out instead of written as an empty element.
    struct OmiteVazio {
        QString elemento;
        QString rotulo;
    };

    // Element names written differently from the file's name.
    QHash<QString, QString> renomeia;
    std::vector<FiltroRegistros> filtros;
    std::vector<OmiteVazio> omissoes;

    // The rules every era shares: revenue records without any realised month
    // are left out, and a commitment without a contract date has no
    // dataContrato element.
    static TEraLayout Comum();
};

struct TResultadoXML {
    bool Ok = false;
    bool Cancelado = false;
    QString Elemento; // the file name without ".xml", before any renaming
    QString Arquivo;  // the full path of the file
    qint64 Bytes = 0; // size of the written file
    int Registros = 0; // records written (after the file's own filter)
    QString Erro;     // why the file was not written

    // The message the user sees when the file could not be written.
    QString Mensagem() const;
};

// The element of a file: its name with every ".xml" and ".XML" removed.
QString ElementoDoArquivo(const QString& nomeArquivo);

// Writes the record table as the SICAP file `nomeArquivo` in `pasta`:
//   <?xml version="1.0" encoding="ISO-8859-1"?> / <Sicap> / one element per
//   record holding one line per field (the field's display label is the
//   element name) / </Sicap>
// Every line ends with CR LF and is written in the suite's code page
// (Windows-1252). Records are written in the table's current order (its index
// if one is set). The "Receita"-style filters of the era are set on the table
// (and stay set); for every other file the table's filter is switched off.
// The file is written under a temporary name in the same folder and takes its
// name only when complete, so no partial file is ever left. A failed write
// also removes an older file of that name, so the folder never mixes a
// previous run's file with this run's; a cancelled write leaves it alone.
// Failures are answered in the result, never thrown. `cancelado` is asked
// before the file is started and between records.
TResultadoXML GerarXML(TDataSet& tabela, const QString& pasta, const QString& nomeArquivo, const TEraLayout& era,
                       const std::function<bool()>& cancelado = {});

// The same file, written while its table is being filled: after each record
// is added, Acompanha() writes the records added since, so the disk works
// while the rest are made and the last sync finds little left. Conclui()
// writes what is left, ends the file and answers as GerarXML does, with the
// same bytes. A table with an index or a filter, a file with a record filter
// of its era, or any change but an append since the last call leave the
// file to be written whole by Conclui() from the table as it then stands; a
// failure on the way does the same, so Conclui() is where it is reported.
// Destroyed before Conclui(), it leaves no file and an older one alone.
class TEscritorXML {
public:
    TEscritorXML(TDataSet& tabela, const QString& pasta, const QString& nomeArquivo, const TEraLayout& era,
                 std::function<bool()> cancelado = {});
    ~TEscritorXML();
    TEscritorXML(const TEscritorXML&) = delete;
    TEscritorXML& operator=(const TEscritorXML&) = delete;

    void Acompanha();
    TResultadoXML Conclui();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Shows the result's message (information box, button OK) when the file was
// not written for a reason other than a cancel; answers the result's Ok.
bool AvisaFalhaXML(const TResultadoXML& resultado);
