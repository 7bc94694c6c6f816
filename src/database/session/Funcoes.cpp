#include "Funcoes.h"

#include "Exceptions.h"
#include "Intercept.FireDAC.h"
#include "Win1252.h"
#include "ETexto.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>

namespace {


// The court's files take plain letters; symbols that its parser or the XML
// would choke on become blanks. Byte for byte over the code page.
struct TabelaTrocas {
    std::array<unsigned char, 256> para{};

    constexpr TabelaTrocas()
    {
        for (int i = 0; i < 256; ++i)
            para[size_t(i)] = static_cast<unsigned char>(i);
        // The files are declared ISO-8859-1, where 0x80-0x9F are control
        // characters: none of the code page's typographic signs may reach
        // them. Each becomes what its plain look-alike becomes (curly quotes
        // and apostrophes a blank, the em dash a hyphen); the rest a blank.
        for (int i = 0x80; i <= 0x9F; ++i)
            para[size_t(i)] = ' ';
        troca("\x96\x97", '-'); // en dash, em dash
        troca("*?!@#\xB4`\xA8^~\"><\xA7\xA2\xAC\xA3\xB3\xB2\xB9'\x0C,", ' ');
        troca("\x87\xE7", 'c'); // double dagger, c cedilla
        troca("&\xCA\xC9\xC8\xCB", 'E');
        troca("\xE2\xE3\xE1\xE0\xE4\xAA", 'a');
        troca("\xEA\xE9\xE8\xEB", 'e');
        troca("\xEE\xED\xEC\xEF", 'i');
        troca("\xF4\xF5\xF3\xF2\xF6\xBA\xB0", 'o');
        troca("\xFB\xFA\xF9\xFC", 'u');
        troca("\xC0\xC2\xC3\xC1\xC4", 'A');
        troca("\xCD\xCC\xCF", 'I');
        troca("\xD4\xD5\xD3\xD2\xD6", 'O');
        troca("\xDB\xDA\xD9\xDC", 'U');
        troca("\xC7", 'C');
    }

    constexpr void troca(const char* bytes, char substituto)
    {
        for (; *bytes; ++bytes)
            para[static_cast<unsigned char>(*bytes)] = static_cast<unsigned char>(substituto);
    }
};

constexpr TabelaTrocas kTrocas;

} // namespace

QString RetornaQuebraLinha() { return QStringLiteral("\r"); }

QString EscolheValor(bool condicao, const QString& seVerdadeiro, const QString& seFalso)
{
    return condicao ? seVerdadeiro : seFalso;
}

TValue EscolheValor(bool condicao, const TValue& seVerdadeiro, const TValue& seFalso)
{
    return condicao ? seVerdadeiro : seFalso;
}

TMessageBox MensagemPadrao(const QString& texto, TMsgDlgType tipo, unsigned botoes)
{
    TMessageBox box;
    box.Text = texto;
    box.Type = tipo;
    box.Buttons = botoes;
    switch (tipo) {
    case TMsgDlgType::mtWarning: box.Caption = QStringLiteral("Aviso"); break;
    case TMsgDlgType::mtError: box.Caption = QStringLiteral("Erro"); break;
    case TMsgDlgType::mtInformation: box.Caption = QStringLiteral("Informação"); break;
    case TMsgDlgType::mtConfirmation: box.Caption = QStringLiteral("Confirmação"); break;
    case TMsgDlgType::mtCustom: break; // the application's title
    }
    if (botoes & mbOK)
        box.DefaultButton = mbOK;
    else if (botoes & mbYes)
        box.DefaultButton = mbYes;
    else if (botoes & mbRetry)
        box.DefaultButton = mbRetry;
    return box;
}

void MostraMensagemOK(const QString& texto, TMsgDlgType tipo) { MostraMensagem(texto, tipo, mbOK); }

void MostraMensagem(const QString& texto, TMsgDlgType tipo, unsigned botoes)
{
    UI().MessageBox(MensagemPadrao(texto, tipo, botoes));
}

QString ConverteMaiusculas(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r)
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(char16_t(c.unicode() - (u'a' - u'A')));
    return r;
}

QString CopiaDireita(const QString& texto, int quantidade)
{
    if (quantidade <= 0)
        return {};
    return texto.size() <= quantidade ? texto : texto.right(quantidade);
}

QString TrocaEspacoPorSublinhado(const QString& texto)
{
    QString r = texto;
    r.replace(QLatin1Char(' '), QLatin1Char('_'));
    return r;
}

TFiltroLike MontaFiltroLike(const QString& coluna, const QString& busca, const QString& prefixo)
{
    QStringList pecas = busca.split(QLatin1Char(';'));
    for (qsizetype i = 0; i + 1 < pecas.size(); ++i)
        pecas[i] = TrimBrancos(pecas[i]);
    TFiltroLike filtro;
    QStringList condicoes;
    for (qsizetype i = 0; i < pecas.size(); ++i) {
        QString p = pecas[i].toUpper();
        p.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
        p = i == 0 ? p + QLatin1Char('%') : QLatin1Char('%') + p + QLatin1Char('%');
        const QString nome = prefixo + QString::number(i);
        condicoes << QStringLiteral(" (Upper(%1) like :%2 ESCAPE '\\')").arg(coluna, nome);
        filtro.Parametros.emplace_back(nome, p);
    }
    filtro.Condicao = condicoes.join(QStringLiteral(" AND "));
    return filtro;
}

int RetornaUltimoDiaMes(int mes, int ano)
{
    // Any month from 12 up counts as December; month 0 is December of the year before.
    const int mesSeguinte = mes >= 12 ? 1 : mes + 1;
    const int anoSeguinte = mes >= 12 ? ano + 1 : ano;
    if (mesSeguinte < 1 || anoSeguinte < 1 || anoSeguinte > 9999)
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return QDate(anoSeguinte, mesSeguinte, 1).addDays(-1).day();
}

QString CompletaZerosEsquerda(const QString& texto, int tamanho)
{
    if (tamanho <= 0)
        return {};
    return texto.left(tamanho).rightJustified(tamanho, QLatin1Char('0'));
}

QString RemoveAcentos(const QString& texto)
{
    // Through the code page first: a character it lacks becomes "?", which the
    // table then blanks. One character stays one character.
    // Plain ASCII the table keeps as it is comes back shared, with no copy:
    // builders run every text of a file through here.
    bool mantem = true;
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || kTrocas.para[u] != u) {
            mantem = false;
            break;
        }
    }
    if (mantem)
        return texto;
    QByteArray bytes = Win1252::Encode(texto);
    for (char& b : bytes)
        b = char(kTrocas.para[static_cast<unsigned char>(b)]);
    return Win1252::Decode(bytes);
}

unsigned char RemoveAcentosByte(unsigned char byte) { return kTrocas.para[byte]; }

QString RetornaSomenteNumeros(const QString& texto)
{
    QString r;
    for (QChar c : texto)
        if (c.unicode() >= u'0' && c.unicode() <= u'9')
            r += c;
    return r;
}

Currency ArredondaValor(Currency valor, int decimais) { return valor.rounded(std::max(decimais, 0)); }

double ArredondaValor(double valor, int decimais)
{
    if (!std::isfinite(valor) || valor == 0)
        return valor;
    decimais = std::clamp(decimais, 0, 18);
    // "-d.ddddddddddddddddde+XX": the 18 significant digits the value is taken at.
    const QString e = QString::number(valor, 'e', 17);
    const bool negativo = e.startsWith(QLatin1Char('-'));
    const QString corpo = negativo ? e.mid(1) : e;
    const qsizetype posE = corpo.indexOf(QLatin1Char('e'));
    const QString digitos = corpo.left(posE).remove(QLatin1Char('.'));
    const int expoente = corpo.mid(posE + 1).toInt();
    // Digits left of the rounding place.
    const int mantidos = expoente + 1 + decimais;
    if (mantidos >= digitos.size())
        return valor;
    if (mantidos < 0)
        return negativo ? -0.0 : 0.0;
    qint64 inteiro = mantidos == 0 ? 0 : digitos.left(mantidos).toLongLong();
    if (digitos.at(mantidos).unicode() >= u'5')
        ++inteiro;
    const double r = QStringLiteral("%1e-%2").arg(inteiro).arg(decimais).toDouble();
    return negativo ? -r : r;
}

QString RetornaVersaoExe()
{
    // A part the build leaves empty counts as 0.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(MIRVA_VERSION_MAJOR + 0)
        .arg(MIRVA_VERSION_MINOR + 0)
        .arg(MIRVA_VERSION_PATCH + 0)
        .arg(MIRVA_VERSION_BUILD + 0);
}

bool VerificaAnoBissexto(int ano) { return ano % 4 == 0 && (ano % 100 != 0 || ano % 400 == 0); }

QString ACHA_GRUPO(const QString& colunaOuAlias, const QString& grupo, const TConsultaColuna& consulta)
{
    // The group travels as a parameter, never as part of the statement.
    const std::vector<TValue> empresas =
        consulta(QStringLiteral("select EMPRESA from TABEMPREL WHERE GRUPO = ?"), {TValue(grupo)});
    const bool prefixo = colunaOuAlias.isEmpty() || colunaOuAlias.endsWith(QLatin1Char('.'));
    QString r;
    for (const TValue& empresa : empresas)
        r += QStringLiteral(" OR ") + colunaOuAlias + (prefixo ? QStringLiteral("EMPRESA=") : QStringLiteral("="))
             + empresa.toString();
    if (r.isEmpty())
        return {};
    return QLatin1Char('(') + TrimBrancos(r.mid(3)) + QLatin1Char(')');
}

QString ACHA_GRUPO(const QString& colunaOuAlias, const QString& grupo, TFDConnection& conexao)
{
    return ACHA_GRUPO(colunaOuAlias, grupo, [&conexao](const QString& sql, const std::vector<TValue>& parametros) {
        std::vector<TValue> empresas;
        for (auto& linha : conexao.Run(sql, parametros, true).rows)
            empresas.push_back(linha.at(0));
        return empresas;
    });
}
