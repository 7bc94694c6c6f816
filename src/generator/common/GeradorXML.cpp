#include "GeradorXML.h"

#include "DataSet.h"
#include "Platform.h"
#include "UiPort.h"
#include "VectorState.h"
#include "Win1252.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <exception>
#include <memory>

namespace {

constexpr size_t kFlushAt = size_t(1) << 20;

// Element names are copied with one fixed-size move: a tag is kept in a
// zero-padded slot of this size (a longer one is copied by its length).
constexpr size_t kTagSlot = 32;

struct Tag {
    char bytes[kTagSlot] = {};
    size_t size = 0;
    QByteArray whole; // a tag too long for the slot

    explicit Tag(const QByteArray& b = {}) : size(size_t(b.size()))
    {
        if (size <= kTagSlot)
            std::memcpy(bytes, b.constData(), size);
        else
            whole = b;
    }
    // Room for kTagSlot bytes at `to` is the caller's.
    char* copyTo(char* to) const
    {
        if (size <= kTagSlot)
            std::memcpy(to, bytes, kTagSlot);
        else
            std::memcpy(to, whole.constData(), size);
        return to + size;
    }
    size_t room() const { return std::max(size, kTagSlot); }
};

struct FieldOut {
    Tag open;  // "<label>"
    Tag close; // "</label>\r\n"
    bool omitWhenEmpty = false;
};

// The writer's buffer: plain bytes, appends are copies behind a pointer, the
// file gets it a megabyte at a time. A failed write of the file is kept and
// answered by failed(); nothing more reaches the file after it.
class ByteSink {
public:
    explicit ByteSink(Platform::TArquivoSeguro& file) : m_file(file), m_cap(kFlushAt + 65536), m_buf(new char[m_cap]) {}

    // Room for `n` more bytes; the caller fills them and calls advance().
    char* room(size_t n)
    {
        if (m_len + n > m_cap) {
            flush();
            if (n > m_cap) {
                m_cap = n;
                m_buf.reset(new char[m_cap]);
            }
        }
        return m_buf.get() + m_len;
    }
    void advance(size_t n) { m_len += n; }
    void put(const char* s, size_t n)
    {
        std::memcpy(room(n), s, n);
        m_len += n;
    }
    void put(const QByteArray& b) { put(b.constData(), size_t(b.size())); }
    void put(char c) { *room(1) = c, ++m_len; }
    void put(const Tag& t)
    {
        char* const at = room(t.room());
        m_len += size_t(t.copyTo(at) - at);
    }

    bool flushIfFull() { return m_len < kFlushAt ? !m_failed : flush(); }
    bool flush()
    {
        if (!m_failed && m_len > 0) {
            if (!m_file.Grava(m_buf.get(), qint64(m_len)))
                m_failed = true;
            else
                m_written += qint64(m_len);
        }
        m_len = 0;
        return !m_failed;
    }
    qint64 written() const { return m_written; }

private:
    Platform::TArquivoSeguro& m_file;
    size_t m_cap;
    std::unique_ptr<char[]> m_buf;
    size_t m_len = 0;
    qint64 m_written = 0;
    bool m_failed = false;
};

// Bytes of the code page that cannot go into element text as they are: the
// markup characters and the control characters other than tab.
constexpr std::array<bool, 256> kSpecial = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 0x20; ++c)
        t[size_t(c)] = c != '\t';
    t['&'] = t['<'] = t['>'] = true;
    return t;
}();

// Builders clean their texts, so this is nearly always a plain copy; a value
// that bypassed the cleaner must still leave the file well-formed.
void putText(const char* s, size_t n, ByteSink& out)
{
    const auto* u = reinterpret_cast<const unsigned char*>(s);
    size_t i = 0;
    while (i < n && !kSpecial[u[i]])
        ++i;
    if (i == n)
        return out.put(s, n);
    out.put(s, i);
    for (; i < n; ++i) {
        const char c = s[i];
        if (!kSpecial[u[i]])
            out.put(c);
        else if (c == '&')
            out.put("&amp;", 5);
        else if (c == '<')
            out.put("&lt;", 4);
        else if (c == '>')
            out.put("&gt;", 4);
        else
            out.put(' ');
    }
}

// Markup and control characters are ASCII and no other character encodes to
// their bytes, so escaping after the encoding is the same as before it.
void putText(QStringView s, ByteSink& out)
{
    const QByteArray bytes = Win1252::Encode(s);
    putText(bytes.constData(), size_t(bytes.size()), out);
}

void putInt(qint64 v, ByteSink& out)
{
    char* p = out.room(24);
    out.advance(size_t(std::to_chars(p, p + 24, v).ptr - p));
}

// The amount's shortest text: no trailing zeros, no point for whole numbers.
void putMoney(qint64 raw, ByteSink& out)
{
    const bool negative = raw < 0;
    const quint64 mag = negative ? quint64(-(raw + 1)) + 1 : quint64(raw);
    char* const start = out.room(32);
    char* p = start;
    if (negative && mag != 0)
        *p++ = '-';
    p = std::to_chars(p, p + 24, mag / quint64(Currency::Scale)).ptr;
    quint64 frac = mag % quint64(Currency::Scale);
    if (frac != 0) {
        *p++ = '.';
        char digits[Currency::Decimals];
        for (int i = Currency::Decimals - 1; i >= 0; --i, frac /= 10)
            digits[i] = char('0' + frac % 10);
        int len = Currency::Decimals;
        while (digits[len - 1] == '0')
            --len;
        std::memcpy(p, digits, size_t(len));
        p += len;
    }
    out.advance(size_t(p - start));
}

// yyyy-MM-dd, as QDate::toString writes it.
void putDate(std::int64_t julianDay, ByteSink& out)
{
    const QDate d = QDate::fromJulianDay(julianDay);
    if (!d.isValid())
        return;
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    if (y < 0 || y > 9999)
        return out.put(d.toString(QStringLiteral("yyyy-MM-dd")).toLatin1());
    char* p = out.room(10);
    p[0] = char('0' + y / 1000);
    p[1] = char('0' + y / 100 % 10);
    p[2] = char('0' + y / 10 % 10);
    p[3] = char('0' + y % 10);
    p[4] = '-';
    p[5] = char('0' + m / 10);
    p[6] = char('0' + m % 10);
    p[7] = '-';
    p[8] = char('0' + day / 10);
    p[9] = char('0' + day % 10);
    out.advance(10);
}

// The element text of one cell.
void putCell(const TCell& c, ByteSink& out)
{
    switch (c.kind) {
    case TCellKind::Null:
        return;
    case TCellKind::Text:
        return putText(c.data, c.size, out);
    case TCellKind::Int:
        return putInt(c.number, out);
    case TCellKind::Money:
        return putMoney(c.number, out);
    case TCellKind::Date:
    case TCellKind::DateTime: // the day only
        return putDate(c.number, out);
    default:
        return putText(c.toValue().toString(), out);
    }
}

bool isEmptyCell(const TCell& c)
{
    return c.isNull() || ((c.kind == TCellKind::Text || c.kind == TCellKind::Text16) && c.size == 0);
}

QByteArray encoded(const QString& s)
{
    return Win1252::Encode(s);
}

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
    // The string hash above leaves the vector unit in a state that slows the
    // writing loop below several times over.
    VectorState::ClearUpper();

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
            f.open = Tag('<' + encoded(label) + '>');
            f.close = Tag("</" + encoded(label) + ">\r\n");
            for (const auto& o : era.omissoes)
                if (o.elemento == r.Elemento && o.rotulo == label)
                    f.omitWhenEmpty = true;
            fields.push_back(std::move(f));
        }
        const Tag recordOpen('<' + encoded(elemento) + ">\r\n");
        const Tag recordClose("</" + encoded(elemento) + ">\r\n");

        if (!file.Abre())
            return fail(file.Erro());
        ByteSink out(file);
        out.put(QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Sicap>\r\n"));

        const int count = tabela.RecordCount();
        TCell cell;
        for (int row = 0; row < count; ++row) {
            if (cancelado && cancelado()) {
                file.Descarta();
                r.Cancelado = true;
                r.Registros = 0;
                return r;
            }
            TCellReader cells(tabela.RowCells(row));
            out.put(recordOpen);
            for (const FieldOut& f : fields) {
                if (!cells.Next(cell))
                    cell = TCell{}; // a row shorter than the table holds nulls
                if (f.omitWhenEmpty && isEmptyCell(cell))
                    continue;
                if (cell.kind == TCellKind::Text && cell.plain) {
                    // Nearly every field: its bytes go as they are. A short
                    // one is copied with one fixed-size move; the row's block
                    // is followed by enough readable bytes for it.
                    const size_t n = cell.size;
                    char* const start = out.room(f.open.room() + std::max(n, kRowSlack) + f.close.room());
                    char* p = f.open.copyTo(start);
                    if (n <= kRowSlack)
                        std::memcpy(p, cell.data, kRowSlack);
                    else
                        std::memcpy(p, cell.data, n);
                    p = f.close.copyTo(p + n);
                    out.advance(size_t(p - start));
                    continue;
                }
                out.put(f.open);
                putCell(cell, out);
                out.put(f.close);
            }
            out.put(recordClose);
            if (!out.flushIfFull())
                return fail(file.Erro());
        }
        out.put(QByteArrayLiteral("</Sicap>\r\n"));
        if (!out.flush() || !file.Confirma())
            return fail(file.Erro());
        r.Ok = true;
        r.Bytes = out.written();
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
