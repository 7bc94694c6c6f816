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
#include <new>
#include <system_error>

namespace {

constexpr size_t kFlushAt = size_t(1) << 20;

// In the user's words, with the file whose writing ran out of memory.
QString SemMemoria(const QString& arquivo)
{
    return QStringLiteral("Memória insuficiente para gravar o arquivo %1.").arg(QDir::toNativeSeparators(arquivo));
}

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

// The writer's buffer: plain bytes, appends are copies behind a pointer.
// Each full megabyte is handed to the file's writing thread while the next
// is made; the last piece is written at once, after them. A failed write of
// the file is kept and answered by failed(); nothing more reaches the file
// after it.
class ByteSink {
public:
    explicit ByteSink(Platform::TArquivoSeguro& file) : m_file(file), m_cap(kFlushAt + 65536) { novoBuffer(); }

    // Room for `n` more bytes; the caller fills them and calls advance().
    char* room(size_t n)
    {
        if (m_len + n > m_cap) {
            entrega();
            if (n > m_cap) {
                m_cap = n;
                novoBuffer();
            }
        }
        return m_p + m_len;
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

    bool flushIfFull()
    {
        if (m_len >= kFlushAt)
            entrega();
        return !m_failed;
    }
    // Everything made so far is in the file.
    bool flush()
    {
        if (!m_failed && m_len > 0) {
            if (!m_file.Grava(m_p, qint64(m_len)))
                m_failed = true;
            else
                m_written += qint64(m_len);
        }
        m_len = 0;
        return !m_failed;
    }
    qint64 written() const { return m_written; }

private:
    // The buffer goes to the writing thread; a buffer it is done with (or a
    // new one) takes its place.
    void entrega()
    {
        if (!m_failed && m_len > 0) {
            if (!m_file.GravaAoFundo(std::move(m_buf), qint64(m_len)))
                m_failed = true;
            else
                m_written += qint64(m_len);
            m_buf = m_file.BlocoLivre();
        }
        m_len = 0;
        novoBuffer();
    }
    void novoBuffer()
    {
        if (m_buf.size() < qsizetype(m_cap))
            m_buf = QByteArray(qsizetype(m_cap), Qt::Uninitialized);
        m_p = m_buf.data();
    }

    Platform::TArquivoSeguro& m_file;
    size_t m_cap;
    QByteArray m_buf;
    char* m_p = nullptr;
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

struct TEscritorXML::Impl {
    TDataSet& tabela;
    const TEraLayout& era;
    std::function<bool()> cancelado;
    TResultadoXML r;
    QString elemento; // after the era's renaming
    const TEraLayout::FiltroRegistros* filtro = nullptr;

    Platform::TArquivoSeguro file;
    std::unique_ptr<ByteSink> out;
    std::vector<FieldOut> fields;
    Tag recordOpen, recordClose;

    // While the table is being filled: records already in the file, and the
    // table's change count when they were written. Off once anything but an
    // append happened (or the file could not be written): the file is then
    // written whole at the end, from the table as it stands.
    bool acompanhando = true;
    int escritos = 0;
    quint64 mudancas = 0;

    Impl(TDataSet& t, const QString& pasta, const QString& nomeArquivo, const TEraLayout& e,
         std::function<bool()> c)
        : tabela(t), era(e), cancelado(std::move(c)), file(QDir(pasta).filePath(nomeArquivo))
    {
        r.Elemento = ElementoDoArquivo(nomeArquivo);
        r.Arquivo = file.FileName();
        elemento = era.renomeia.value(r.Elemento, r.Elemento);
        for (const auto& f : era.filtros)
            if (f.elemento == r.Elemento)
                filtro = &f;
        // A file with a record filter of its own decides on the whole table.
        acompanhando = filtro == nullptr;
    }

    TResultadoXML falha(const QString& error)
    {
        file.Descarta();
        out.reset();
        r.Ok = false;
        r.Erro = error;
        r.Bytes = 0;
        r.Registros = 0;
        QFile::remove(r.Arquivo);
        return r;
    }

    // The table's own state for the whole-file write: an error here writes nothing.
    void preparaTabela()
    {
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
    }

    // Element names once per file; then the file under its temporary name
    // and the declaration.
    bool inicia()
    {
        fields.clear();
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
        recordOpen = Tag('<' + encoded(elemento) + ">\r\n");
        recordClose = Tag("</" + encoded(elemento) + ">\r\n");
        if (!file.Abre())
            return false;
        out = std::make_unique<ByteSink>(file);
        out->put(QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Sicap>\r\n"));
        return true;
    }

    // Records [de, ate) of the table's current order. False when the file
    // failed, or when asked to stop between records (`paraSeCancelado`).
    bool gravaRegistros(int de, int ate, bool paraSeCancelado)
    {
        TCell cell;
        ByteSink& o = *out;
        for (int row = de; row < ate; ++row) {
            if (paraSeCancelado && cancelado && cancelado()) {
                r.Cancelado = true;
                return false;
            }
            TCellReader cells(tabela.RowCells(row));
            o.put(recordOpen);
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
                    char* const start = o.room(f.open.room() + std::max(n, kRowSlack) + f.close.room());
                    char* p = f.open.copyTo(start);
                    if (n <= kRowSlack)
                        std::memcpy(p, cell.data, kRowSlack);
                    else
                        std::memcpy(p, cell.data, n);
                    p = f.close.copyTo(p + n);
                    o.advance(size_t(p - start));
                    continue;
                }
                o.put(f.open);
                putCell(cell, o);
                o.put(f.close);
            }
            o.put(recordClose);
            if (!o.flushIfFull())
                return false;
        }
        return true;
    }

    // Whether the table is still the one the file was started from, grown
    // only by appends to an unsorted, unfiltered order.
    bool soAcrescimos(int count) const
    {
        return tabela.IndexFieldNames().isEmpty() && !tabela.Filtered() &&
               tabela.RowsVersion() - mudancas == quint64(count - escritos);
    }

    void abandonaAcompanhamento()
    {
        acompanhando = false;
        file.Descarta();
        out.reset();
    }
};

TEscritorXML::TEscritorXML(TDataSet& tabela, const QString& pasta, const QString& nomeArquivo,
                           const TEraLayout& era, std::function<bool()> cancelado)
    : d(std::make_unique<Impl>(tabela, pasta, nomeArquivo, era, std::move(cancelado)))
{
}

TEscritorXML::~TEscritorXML() = default;

void TEscritorXML::Acompanha()
{
    if (!d->acompanhando)
        return;
    try {
        const int count = d->tabela.RecordCount();
        if (!d->out) {
            if (count == 0 || !d->tabela.IndexFieldNames().isEmpty() || d->tabela.Filtered())
                return d->abandonaAcompanhamento();
            if (!d->inicia())
                return d->abandonaAcompanhamento();
            d->mudancas = d->tabela.RowsVersion() - quint64(count);
            d->escritos = 0;
        }
        if (count == d->escritos)
            return;
        if (!d->soAcrescimos(count))
            return d->abandonaAcompanhamento();
        // A string hash (the element names, the builder's own lookups)
        // leaves the vector unit in a state that slows the writing loop
        // several times over.
        VectorState::ClearUpper();
        if (!d->gravaRegistros(d->escritos, count, false))
            return d->abandonaAcompanhamento();
        d->escritos = count;
        d->mudancas = d->tabela.RowsVersion();
    } catch (const std::exception&) {
        // Written whole at the end instead, where the error is reported.
        d->abandonaAcompanhamento();
    }
}

TResultadoXML TEscritorXML::Conclui()
{
    Impl& x = *d;
    if (x.cancelado && x.cancelado()) {
        x.file.Descarta();
        x.r.Cancelado = true;
        return x.r;
    }
    try {
        if (x.out && !(x.acompanhando && x.soAcrescimos(x.tabela.RecordCount())))
            x.abandonaAcompanhamento();
        // The table's state as the whole-file write leaves it, records
        // already written or not (switching a filter off keeps the order).
        x.preparaTabela();
        if (!x.out) {
            // The whole file from the table as it stands.
            x.escritos = 0;
            if (!x.inicia())
                return x.falha(x.file.Erro());
        }
        VectorState::ClearUpper();
        const int count = x.tabela.RecordCount();
        if (!x.gravaRegistros(x.escritos, count, true)) {
            if (x.r.Cancelado) {
                x.file.Descarta();
                x.r.Registros = 0;
                return x.r;
            }
            return x.falha(x.file.Erro());
        }
        x.out->put(QByteArrayLiteral("</Sicap>\r\n"));
        if (!x.out->flush() || !x.file.Confirma())
            return x.falha(x.file.Erro());
        x.r.Ok = true;
        x.r.Bytes = x.out->written();
        x.r.Registros = count;
        x.out.reset();
        x.acompanhando = false;
        return x.r;
    } catch (const std::bad_alloc&) {
        return x.falha(SemMemoria(x.r.Arquivo));
    } catch (const std::system_error& e) {
        // A thread or a mapping the system refused for want of memory.
        if (e.code() == std::errc::resource_unavailable_try_again || e.code() == std::errc::not_enough_memory)
            return x.falha(SemMemoria(x.r.Arquivo));
        return x.falha(QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        return x.falha(QString::fromUtf8(e.what()));
    }
}

TResultadoXML GerarXML(TDataSet& tabela, const QString& pasta, const QString& nomeArquivo, const TEraLayout& era,
                       const std::function<bool()>& cancelado)
{
    return TEscritorXML(tabela, pasta, nomeArquivo, era, cancelado).Conclui();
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
