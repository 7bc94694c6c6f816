#include "GeradorXML.h"

#include "DataSet.h"
#include "Platform.h"
#include "UiPort.h"
#include "Win1252.h"

#include <QDir>
#include <QFile>

#include <exception>

namespace {

constexpr qsizetype kFlushAt = 1 << 20;

struct FieldOut {
    int index = 0;
    QByteArray open;  // "<label>"
    QByteArray close; // "</label>\r\n"
    bool omitWhenEmpty = false;
};

bool needsEscape(QStringView s)
{
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == '&' || u == '<' || u == '>' || (u < 0x20 && u != '\t'))
            return true;
    }
    return false;
}

// Builders clean their texts, so this is nearly always a plain copy; a value
// that bypassed the cleaner must still leave the file well-formed.
void appendText(QStringView s, QByteArray& out)
{
    if (!needsEscape(s)) {
        Win1252::EncodeAppend(s, out);
        return;
    }
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == '&')
            out.append("&amp;");
        else if (u == '<')
            out.append("&lt;");
        else if (u == '>')
            out.append("&gt;");
        else if (u < 0x20 && u != '\t')
            out.append(' ');
        else
            Win1252::EncodeAppend(QStringView(&c, 1), out);
    }
}

// The element text of one value; `empty` tells whether it had none.
void appendValue(const TValue& v, QByteArray& out)
{
    if (v.isNull())
        return;
    if (const QString* s = v.get<QString>()) {
        appendText(*s, out);
    } else if (const qint64* i = v.get<qint64>()) {
        out.append(QByteArray::number(*i));
    } else if (const QDate* d = v.get<QDate>()) {
        out.append(d->toString(QStringLiteral("yyyy-MM-dd")).toLatin1());
    } else if (const QDateTime* dt = v.get<QDateTime>()) {
        out.append(dt->date().toString(QStringLiteral("yyyy-MM-dd")).toLatin1());
    } else {
        appendText(v.toString(), out);
    }
}

bool isEmptyValue(const TValue& v)
{
    if (v.isNull())
        return true;
    if (const QString* s = v.get<QString>())
        return s->isEmpty();
    return false;
}

QByteArray encoded(const QString& s)
{
    return Win1252::Encode(s);
}

// The writer proper; throws on a failure of the table, answers false on a
// failure of the file (its error text in `error`).
class Writer {
public:
    Writer(Platform::TArquivoSeguro& file) : m_file(file) { m_buf.reserve(kFlushAt + 4096); }

    QByteArray& buffer() { return m_buf; }
    bool flushIfFull() { return m_buf.size() < kFlushAt || flush(); }
    bool flush()
    {
        if (m_buf.isEmpty())
            return true;
        if (!m_file.Grava(m_buf))
            return false;
        m_written += m_buf.size();
        m_buf.clear();
        return true;
    }
    qint64 written() const { return m_written; }

private:
    Platform::TArquivoSeguro& m_file;
    QByteArray m_buf;
    qint64 m_written = 0;
};

} // namespace

TEraLayout TEraLayout::Comum()
{
    TEraLayout era;
    era.filtros.push_back({QStringLiteral("Receita"),
                           {QStringLiteral("realizadaJaneiro"), QStringLiteral("realizadaFevereiro"),
                            QStringLiteral("realizadaMarco"), QStringLiteral("realizadaAbril"),
                            QStringLiteral("realizadaMaio"), QStringLiteral("realizadaJunho"),
                            QStringLiteral("realizadaJulho"), QStringLiteral("realizadaAgosto"),
                            QStringLiteral("realizadaSetembro"), QStringLiteral("realizadaOutubro"),
                            QStringLiteral("realizadaNovembro"), QStringLiteral("realizadaDezembro")},
                           QStringLiteral("0.00")});
    era.omissoes.push_back({QStringLiteral("Empenho"), QStringLiteral("dataContrato")});
    return era;
}

QString TResultadoXML::Mensagem() const
{
    return QStringLiteral("Ocorreu um erro ao gerar o arquivo XML para ") + Elemento + QStringLiteral("!") +
           QLatin1Char('\r') + QStringLiteral("Erro: ") + Erro + QLatin1Char('\r') +
           QStringLiteral("Arquivo será ignorado!");
}

QString ElementoDoArquivo(const QString& nomeArquivo)
{
    QString e = nomeArquivo;
    e.remove(QStringLiteral(".xml"), Qt::CaseSensitive);
    e.remove(QStringLiteral(".XML"), Qt::CaseSensitive);
    return e;
}

TResultadoXML GerarXML(TDataSet& tabela, const QString& pasta, const QString& nomeArquivo, const TEraLayout& era,
                       const std::function<bool()>& cancelado)
{
    TResultadoXML r;
    r.Elemento = ElementoDoArquivo(nomeArquivo);
    r.Arquivo = QDir(pasta).filePath(nomeArquivo);
    if (cancelado && cancelado()) {
        r.Cancelado = true;
        return r;
    }
    const QString elemento = era.renomeia.value(r.Elemento, r.Elemento);

    Platform::TArquivoSeguro file(r.Arquivo);
    auto fail = [&](const QString& error) {
        file.Descarta();
        r.Ok = false;
        r.Erro = error;
        r.Bytes = 0;
        r.Registros = 0;
        QFile::remove(r.Arquivo);
        return r;
    };

    try {
        // The table's own state first: an error here writes nothing.
        const TEraLayout::FiltroRegistros* filtro = nullptr;
        for (const auto& f : era.filtros)
            if (f.elemento == r.Elemento)
                filtro = &f;
        if (filtro) {
            std::vector<int> idx;
            for (const QString& name : filtro->campos)
                idx.push_back(tabela.FieldByName(name).Index());
            const QString zero = filtro->zero;
            tabela.SetFilter([idx, zero](const TRecordView& rec) {
                for (int i : idx) {
                    const TValue& v = rec[i];
                    if (!v.isNull() && v.toString() != zero)
                        return true;
                }
                return false;
            });
            tabela.SetFiltered(true);
        } else {
            tabela.SetFiltered(false);
            tabela.SetFilter({});
        }

        std::vector<FieldOut> fields;
        fields.reserve(size_t(tabela.FieldCount()));
        for (int i = 0; i < tabela.FieldCount(); ++i) {
            const QString& label = tabela.Fields(i).DisplayLabel();
            FieldOut f;
            f.index = i;
            f.open = '<' + encoded(label) + '>';
            f.close = "</" + encoded(label) + ">\r\n";
            for (const auto& o : era.omissoes)
                if (o.elemento == r.Elemento && o.rotulo == label)
                    f.omitWhenEmpty = true;
            fields.push_back(std::move(f));
        }
        const QByteArray recordOpen = '<' + encoded(elemento) + ">\r\n";
        const QByteArray recordClose = "</" + encoded(elemento) + ">\r\n";

        if (!file.Abre())
            return fail(file.Erro());
        Writer w(file);
        QByteArray& out = w.buffer();
        out.append("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Sicap>\r\n");

        const int count = tabela.RecordCount();
        for (int row = 0; row < count; ++row) {
            if (cancelado && cancelado()) {
                file.Descarta();
                r.Cancelado = true;
                r.Registros = 0;
                return r;
            }
            const std::vector<TValue>& values = tabela.RowValues(row);
            out.append(recordOpen);
            for (const FieldOut& f : fields) {
                const TValue& v = values[size_t(f.index)];
                if (f.omitWhenEmpty && isEmptyValue(v))
                    continue;
                out.append(f.open);
                appendValue(v, out);
                out.append(f.close);
            }
            out.append(recordClose);
            if (!w.flushIfFull())
                return fail(file.Erro());
        }
        out.append("</Sicap>\r\n");
        if (!w.flush() || !file.Confirma())
            return fail(file.Erro());
        r.Ok = true;
        r.Bytes = w.written();
        r.Registros = count;
        return r;
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
}

bool AvisaFalhaXML(const TResultadoXML& resultado)
{
    if (!resultado.Ok && !resultado.Cancelado)
    {
        TMessageBox box;
        box.Text = resultado.Mensagem();
        box.Type = TMsgDlgType::mtInformation;
        box.Buttons = mbOK;
        UI().MessageBox(box);
    }
    return resultado.Ok;
}
