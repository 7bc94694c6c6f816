/*
 * Texts that several eras' generator tests expect, kept in one namespace. The catalogue file names
 * sit in their own inner namespace so that a test's own file constants with the same names do not
 * clash with them. Each expected error-log row is quoted cells joined by " | ": file, kind,
 * message and correction. The pre-check messages join their two lines with a bare carriage return.
 */
#pragma once
// Texts of the generators that several eras' tests expect: the catalogue
// files' names, their error-log rows and the messages of the pre-checks.
#include <QString>

#include <string>

namespace MensagensGerador {
// The catalogue files, apart: a test's own names (kOrgao) may mean a message.
namespace ArquivosCatalogo {
inline const QString kFuncao = QStringLiteral("Funcao.xml");
inline const QString kInfo = QStringLiteral("InfoRemessa.xml");
inline const QString kOrgao = QStringLiteral("Orgao.xml");
inline const QString kPrograma = QStringLiteral("Programa.xml");
inline const QString kProjeto = QStringLiteral("ProjetoAtividade.xml");
inline const QString kRecurso = QStringLiteral("RecursoVinculado.xml");
inline const QString kRubrica = QStringLiteral("RubricaDespesa.xml");
inline const QString kSubFuncao = QStringLiteral("SubFuncao.xml");
inline const QString kUnidade = QStringLiteral("UnidadeOrcamentaria.xml");
// The nine catalogue names, in the order they are declared above.
inline const QStringList kCatalogo = {
    kFuncao, kInfo, kOrgao, kPrograma, kProjeto, kRecurso, kRubrica, kSubFuncao, kUnidade};
} // namespace ArquivosCatalogo

// This correction cell starts with its own separator, so each Programa.xml row below simply has it
// appended as its last cell.
inline const std::string kCorrecaoPrograma =
    " | 'Entre no Módulo PPA/LDO, clique no Menu Tabelas Auxiliares > 05 - Programas.'";
inline const std::string kSemObjetivo2 =
    "'Programa.xml' | 'Indicativo' | 'Objetivo do Programa 0002 vazio!!!'" + kCorrecaoPrograma;
inline const std::string kSemPublico2 =
    "'Programa.xml' | 'Indicativo' | 'Público Alvo do Programa 0002 vazio!!!'" + kCorrecaoPrograma;
inline const std::string kSemObjetivo3 =
    "'Programa.xml' | 'Indicativo' | 'Objetivo do Programa 0003 vazio!!!'" + kCorrecaoPrograma;
// The unit row has the same four cells as the program rows, but it carries its own correction
// text.
inline const std::string kSemIdentificador =
    "'UnidadeOrcamentaria.xml' | 'Impeditivo' | 'Identificador da Unidade Orçamentária 10301 deverá ser informado!!!' "
    "| 'Entre no Módulo RER-UR, clique no botão \"Tipo Unid.Orçam.\" e efetue o acerto.'";

// The boxes' lines are split by a lone carriage return, not a line feed, so an expected text must
// use CR to compare equal.
inline const QString CR = QStringLiteral("\r");
inline const QString kVinculos = QStringLiteral("Inconsistência encontrada, operação cancelada!");
inline const QString kBalancete = QStringLiteral("Não foram encontrados Lançamentos do Balancete de Verificação!") +
    CR +
    QStringLiteral("Calcule ou Recalcule os Balancetes dos Meses de Referência ao Bimestre no Módulo Diário/Razão!");
inline const QString kFinaliza = QStringLiteral("Finalize o Diário antes de Gerar as Remessas 7ª e 8ª");
inline const QString kEncerramento =
    QStringLiteral("Não foram encontrados Lançamentos de Finalização!") + CR + kFinaliza;
inline const QString kSucesso = QStringLiteral("Arquivos gerados com sucesso!");

// For example, EncerramentoDa("2") gives "...para Entidade: 2 !", then CR, then kFinaliza. The
// entity is read as Latin-1.
inline QString EncerramentoDa(const char* entidade)
{
    return QStringLiteral("Não foram encontrados Lançamentos de Finalização para Entidade: ") +
        QLatin1String(entidade) + QStringLiteral(" !") + CR + kFinaliza;
}
} // namespace MensagensGerador
