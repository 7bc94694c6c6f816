#include "RegistroArquivo.h"

#include "Exceptions.h"
#include "GeradorBase.h"
#include "Ret.h"

#include <QDate>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

TRegistroArquivo::TRegistroArquivo(TGeradorBase& gerador, TDataSet& tabela, const TDataSet& consulta,
                                   std::span<const TColunaArquivo> colunas)
    : m_gerador(gerador), m_tabela(tabela), m_consulta(consulta)
{
    m_ligacoes.reserve(colunas.size());
    for (const TColunaArquivo& c : colunas) {
        TField& campo = Campo(c.elemento);
        const QString tipo = QString::fromLatin1(c.tipo);
        auto is = [&](const char* k) { return tipo.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; };
        const Formato formato = is("S") ? Formato::S
                                : is("SB") ? Formato::SB
                                : is("I") ? Formato::I
                                : is("D") ? Formato::D
                                : is("V") ? Formato::V
                                          : Formato::Outro;
        const bool texto = campo.DataType() == TFieldType::ftString || campo.DataType() == TFieldType::ftMemo;
        const int largura = campo.DataType() == TFieldType::ftString ? std::max(campo.Size(), 0) : 0;
        m_ligacoes.push_back({&campo, &Coluna(c.coluna), tipo, c.tamanho, formato, texto, largura});
    }
}

const TField& TRegistroArquivo::Coluna(const char* nome) const
{
    return m_consulta.FieldByName(QString::fromLatin1(nome));
}

TField& TRegistroArquivo::Campo(const char* elemento) const
{
    const QString nome = QString::fromUtf8(elemento);
    for (int i = 0; i < m_tabela.FieldCount(); ++i)
        if (m_tabela.Fields(i).DisplayLabel() == nome)
            return m_tabela.Fields(i);
    return m_tabela.FieldByName(nome);
}

void TRegistroArquivo::PreencheColunas()
{
    // The query's stored row is read once, cell by cell; most columns then go
    // from its bytes to the record's without a value or a QString in between.
    if (const TPackedRow* linha = m_consulta.CurrentCells()) {
        m_celulas.resize(size_t(m_consulta.FieldCount()));
        TCellReader leitor(*linha);
        size_t i = 0;
        while (i < m_celulas.size() && leitor.Next(m_celulas[i]))
            ++i;
        for (; i < m_celulas.size(); ++i)
            m_celulas[i] = TCell{}; // a row shorter than the query holds nulls
        for (const Ligacao& l : m_ligacoes) {
            const TCell& celula = m_celulas[size_t(l.coluna->Index())];
            if (!poeDireto(l, celula))
                Poe(*l.campo, l.tipo, celula.toValue(), l.tamanho);
        }
        return;
    }
    for (const Ligacao& l : m_ligacoes)
        Poe(*l.campo, l.tipo, l.coluna->Value(), l.tamanho);
}

bool TRegistroArquivo::poeDireto(const Ligacao& l, const TCell& celula)
{
    if (!l.texto)
        return false;
    // What Ret would make, as ASCII, before its cut to `tamanho`.
    char texto[40];
    int n = 0;
    switch (l.formato) {
    case Formato::S:
        if (celula.kind == TCellKind::Null)
            break;
        if (celula.kind != TCellKind::Text)
            return false;
        {
            const size_t tamanho = l.tamanho <= 0 ? 0 : std::min<size_t>(celula.size, size_t(l.tamanho));
            m_texto.resize(std::max<size_t>(tamanho, 1));
            const bool plano = LimpaTextoBytes(celula.data, tamanho, m_texto.data());
            l.campo->SetAsCodePageText(m_texto.data(), tamanho, plano);
        }
        return true;
    case Formato::SB: {
        // The text cleaned and cut as S, blanks on its left up to the size.
        if (celula.kind != TCellKind::Null && celula.kind != TCellKind::Text)
            return false;
        const size_t largura = size_t(std::max(l.tamanho, 0));
        const size_t tamanho = celula.kind == TCellKind::Null ? 0 : std::min<size_t>(celula.size, largura);
        const size_t brancos = largura - tamanho;
        m_texto.resize(std::max<size_t>(largura, 1));
        std::fill_n(m_texto.data(), brancos, ' ');
        const bool plano = LimpaTextoBytes(celula.data, tamanho, m_texto.data() + brancos);
        l.campo->SetAsCodePageText(m_texto.data(), largura, plano);
        return true;
    }
    case Formato::I:
        if (celula.kind == TCellKind::Null) {
            texto[n++] = '0'; // no digits: a single zero, never widened
            break;
        }
        if (celula.kind == TCellKind::Text) {
            poeDigitos(l, celula);
            return true;
        }
        if (celula.kind != TCellKind::Int || l.tamanho > 32)
            return false;
        {
            // The magnitude's digits, zero-filled on the left to the size.
            const std::int64_t v = celula.number;
            const std::uint64_t magnitude = v < 0 ? 0 - std::uint64_t(v) : std::uint64_t(v);
            char digitos[24];
            const int k = int(std::to_chars(digitos, digitos + sizeof digitos, magnitude).ptr - digitos);
            // At most 32 wide (checked above): the zeros and digits fit.
            const int zeros = l.tamanho > k ? l.tamanho - k : 0;
            for (int z = 0; z < zeros; ++z)
                texto[z] = '0';
            for (int j = 0; j < k; ++j)
                texto[zeros + j] = digitos[j];
            n = zeros + k;
        }
        break;
    case Formato::D: {
        if (celula.kind == TCellKind::Null)
            break;
        // A timestamp's cell holds its day as a date's does.
        if (celula.kind != TCellKind::Date && celula.kind != TCellKind::DateTime)
            return false;
        int a = 0, m = 0, d = 0;
        QDate::fromJulianDay(celula.number).getDate(&a, &m, &d);
        if (a < 1000 || a > 9999)
            return false;
        const char iso[10] = {char('0' + a / 1000), char('0' + a / 100 % 10), char('0' + a / 10 % 10),
                              char('0' + a % 10),   '-',
                              char('0' + m / 10),   char('0' + m % 10),
                              '-',                  char('0' + d / 10),
                              char('0' + d % 10)};
        std::copy(iso, iso + 10, texto);
        n = 10;
        break;
    }
    case Formato::V: {
        Currency valor;
        if (celula.kind == TCellKind::Money) {
            valor = Currency::fromRaw(celula.number);
        } else if (celula.kind == TCellKind::Int) {
            constexpr std::int64_t limite = std::numeric_limits<std::int64_t>::max() / Currency::Scale;
            if (celula.number > limite || celula.number < -limite)
                return false;
            valor = Currency::fromInt(celula.number);
        } else if (celula.kind != TCellKind::Null) {
            return false;
        }
        // An empty amount is "0.00" whatever the decimals.
        n = celula.kind == TCellKind::Null ? valor.toChars(2, texto) : valor.toChars(l.tamanho == 1 ? 1 : 2, texto);
        // Never cut: one that does not fit is logged by the slow path.
        if (l.largura > 0 && n > l.largura)
            return false;
        l.campo->SetAsCodePageText(texto, size_t(n), true);
        return true;
    }
    case Formato::Outro:
        return false;
    }
    const int corte = std::clamp(l.tamanho, 0, n);
    l.campo->SetAsCodePageText(texto, size_t(corte), true);
    return true;
}

void TRegistroArquivo::poeDigitos(const Ligacao& l, const TCell& celula)
{
    // Ret's I of a text: its digits; up to ten of them read as a number (no
    // leading zeros), more kept as they are; zeros on the left up to the
    // size; then cut to the size. A text without digits is a single zero.
    m_texto.resize(std::max<size_t>({size_t(celula.size), size_t(std::max(l.tamanho, 0)), 1}));
    char* digitos = m_texto.data();
    size_t k = 0;
    for (size_t i = 0; i < celula.size; ++i)
        if (celula.data[i] >= '0' && celula.data[i] <= '9')
            digitos[k++] = celula.data[i];
    const size_t largura = size_t(std::max(l.tamanho, 0));
    if (k == 0) {
        l.campo->SetAsCodePageText("0", std::min<size_t>(1, largura), true); // never widened
        return;
    }
    size_t inicio = 0;
    if (k <= 10)
        while (inicio + 1 < k && digitos[inicio] == '0')
            ++inicio;
    size_t n = k - inicio;
    if (n < largura) {
        // Moved right to leave room for the zeros.
        std::memmove(digitos + (largura - n), digitos + inicio, n);
        std::fill_n(digitos, largura - n, '0');
        inicio = 0;
        n = largura;
    }
    l.campo->SetAsCodePageText(digitos + inicio, std::min(n, largura), true);
}

void TRegistroArquivo::Poe(TField& campo, QStringView tipo, const TValue& valor, int tamanho)
{
    if (tipo.compare(QLatin1String("V"), Qt::CaseInsensitive) == 0)
        m_gerador.AtribuiValorRegistro(campo, valor, tamanho);
    else
        campo.SetAsString(m_gerador.Ret(tipo, valor, tamanho));
}
