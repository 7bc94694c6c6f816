/*
 * Describes the record files of the 2026 remittance as constant tables. Each file's fields are
 * listed in order, each with its element name and either a width or a type, and a few also give a
 * field name distinct from the element. The tables are grouped by subject and gathered into one
 * array that pairs each table name with a file name and its field list. The constructor hands that
 * array to the TModuloRegistros base, and Layouts returns it as a span, so both reach the same
 * entries in the same order. Key elements such as idOrgao, idPrograma, idRubricaDespesa and
 * idRecursoVinculado keep the same width in every table that carries them.
 */
#include "UDMAcp2026.h"

namespace {

using F = TCampoLayout;
// Shortens the type designator. Only two entries set a type: the numeroNivelConta entries of
// LoaReceita and BalanceteReceita. Both set it in place of a width.
constexpr TFieldType ftInteger = TFieldType::ftInteger;

// Catalogue files.
constexpr F kOrgao[] = {{.element = "idOrgao", .width = 2}, {.element = "nome", .width = 100}};
// Has the same shape as kOrgao: a two-character key and a name of up to 100. The key's width
// matches idFuncao in LoaDespesa, AlteracaoDotacao, Empenhos and BalanceteDespesa.
constexpr F kFuncao[] = {{.element = "idFuncao", .width = 2}, {.element = "nome", .width = 100}};
// idSubFuncao is three characters here. It is also three in every budget-line table below that
// carries it: LoaDespesa, AlteracaoDotacao, Empenhos and BalanceteDespesa.
constexpr F kSubFuncao[] = {{.element = "idSubFuncao", .width = 3}, {.element = "nome", .width = 100}};
// The program's key is four characters, as it is in PPA, in each plan objective, indicator and
// goal table, and in every budget line. publicoAlvo takes up to 255.
constexpr F kPrograma[] = {
    {.element = "idPrograma", .width = 4},
    {.element = "nome", .width = 100},
    {.element = "publicoAlvo", .width = 255},
};
// The table is named Projativ, its file is AcaoOrcamentaria.xml and its key element is
// idAcaoOrcamentaria. That is the element name the 2025 layout's budget change columns replace
// with idProjetoAtividade.
constexpr F kProjativ[] = {
    {.element = "idAcaoOrcamentaria", .width = 4},
    {.element = "identificador", .width = 2},
    {.element = "nome", .width = 100},
};
// A budget unit is tied to an organ by idOrgao. idOrgao is two characters, and
// idUnidadeOrcamentaria is four, in every table below that pairs the two keys. The cnpj takes 14,
// the same width as Convenio's cnpj.
constexpr F kUnidade[] = {
    {.element = "idUnidadeOrcamentaria", .width = 4},
    {.element = "idOrgao", .width = 2},
    {.element = "nome", .width = 100},
    {.element = "identificador", .width = 2},
    {.element = "cnpj", .width = 14},
};
// The expense classification is 17 characters here and in LoaDespesa, AlteracaoDotacao, Empenhos
// and BalanceteDespesa. tipoNivel and numeroNivel are one and two characters, as in ContaReceita.
constexpr F kRubricaDespesa[] = {
    {.element = "idRubricaDespesa", .width = 17},
    {.element = "nome", .width = 255},
    {.element = "tipoNivel", .width = 1},
    {.element = "numeroNivel", .width = 2},
};
// The table keeps the name InfoRemessa2025, while its file is InfoRemessa.xml. It holds the
// managing unit's 14-character id, a two-character remittance number, the four-character year,
// three ten-character dates and a two-character sistema.
constexpr F kInfoRemessa2025[] = {
    {.element = "idUnidadeGestora", .width = 14},
    {.element = "remessa", .width = 2},
    {.element = "exercicio", .width = 4},
    {.element = "dataInicio", .width = 10},
    {.element = "dataFim", .width = 10},
    {.element = "dataGeracao", .width = 10},
    {.element = "sistema", .width = 2},
};

// Revenue accounts, resources, creditors, departments.
constexpr F kContaReceita[] = {
    {.element = "idContaReceitaOrcamentaria", .width = 20},
    {.element = "nome", .width = 255},
    {.element = "tipoNivel", .width = 1},
    {.element = "numeroNivel", .width = 2},
};
// A linked resource's key is 14 characters in every table that carries idRecursoVinculado, and
// also in Convenio under that table's own spelling. finalidade takes up to 255 and tipo a single
// character.
constexpr F kRecursoVinculado[] = {
    {.element = "idRecursoVinculado", .width = 14},
    {.element = "nome", .width = 100},
    {.element = "finalidade", .width = 255},
    {.element = "tipo", .width = 1},
};
// idCredor is 14 characters, the width Empenhos, Liquidacao and DividaConsolidada use for their
// own idCredor. cep is eight characters, fone and fax ten each, and numeroRegistro up to 20.
constexpr F kCredor[] = {
    {.element = "idCredor", .width = 14},
    {.element = "data", .width = 10},
    {.element = "nome", .width = 100},
    {.element = "inscricaoEstadual", .width = 15},
    {.element = "inscricaoMunicipal", .width = 15},
    {.element = "endereco", .width = 100},
    {.element = "cidade", .width = 50},
    {.element = "uf", .width = 2},
    {.element = "cep", .width = 8},
    {.element = "fone", .width = 10},
    {.element = "fax", .width = 10},
    {.element = "tipo", .width = 1},
    {.element = "numeroRegistro", .width = 20},
};
// idDepartamento takes up to 50 characters, the same width as in BemAtivoImobilizado2023. The nome
// entry gives the field name Nome, which differs from its element only by the capital letter.
constexpr F kDepartamento[] = {
    {.element = "idDepartamento", .width = 50},
    {.element = "nome", .width = 255, .field = "Nome"},
};

// Budget laws.
constexpr F kLeisOrcamentarias[] = {
    {.element = "complementacao", .width = 255},
    {.element = "numeroLeiPpa", .width = 20},
    {.element = "dataLeiPpa", .width = 10},
    {.element = "numeroLdo", .width = 20},
    {.element = "dataLdo", .width = 10},
    {.element = "dataPublicacaoLdo", .width = 10},
    {.element = "numeroLoa", .width = 20},
    {.element = "dataLoa", .width = 10},
    {.element = "dataPublicacaoLoa", .width = 10},
    {.element = "percentualCreditoAdicional", .width = 4},
    {.element = "percentualCreditoAntecipacao", .width = 4},
    {.element = "percentualCreditoInterno", .width = 4},
    {.element = "percentualCreditoExterno", .width = 4},
    {.element = "numeroLeiAlteracaoPpa", .width = 20},
    {.element = "dataPublicacaoLeiAlteracaoPpa", .width = 20},
    {.element = "dataPublicacaoLeiPpa", .width = 10},
};
// A revenue forecast line per organ, unit, resource and revenue account, carrying the forecast
// value and six bimonthly collection goals of 15 each. numeroNivelConta is typed integer with no
// width, while tipoNivelConta is one character.
constexpr F kLoaReceita[] = {
    {.element = "idOrgao", .width = 2},
    {.element = "idUnidadeOrcamentaria", .width = 4, .field = "ididUnidadeOrcamentaria"},
    {.element = "idRecursoVinculado", .width = 14},
    {.element = "idContaReceitaOrcamentaria", .width = 20},
    {.element = "tipoOperacaoReceita", .width = 3},
    {.element = "valorReceitaOrcada", .width = 17},
    {.element = "descricao", .width = 255},
    {.element = "tipoNivelConta", .width = 1},
    {.element = "numeroNivelConta", .type = ftInteger},
    {.element = "metaArrecadacao1Bimestre", .width = 15},
    {.element = "metaArrecadacao2Bimestre", .width = 15},
    {.element = "metaArrecadacao3Bimestre", .width = 15},
    {.element = "metaArrecadacao4Bimestre", .width = 15},
    {.element = "metaArrecadacao5Bimestre", .width = 15},
    {.element = "metaArrecadacao6Bimestre", .width = 15},
};
// An initial budget line: eight keys, then the initial appropriation and one amount per month,
// each 15 wide. Here idRecursoVinculado comes before idRubricaDespesa, the reverse of
// AlteracaoDotacao, Empenhos and BalanceteDespesa.
constexpr F kLoaDespesa[] = {
    {.element = "idOrgao", .width = 2},
    {.element = "idUnidadeOrcamentaria", .width = 4},
    {.element = "idFuncao", .width = 2},
    {.element = "idSubFuncao", .width = 3},
    {.element = "idPrograma", .width = 4},
    {.element = "idAcaoOrcamentaria", .width = 4},
    {.element = "idRecursoVinculado", .width = 14},
    {.element = "idRubricaDespesa", .width = 17},
    {.element = "dotacaoInicial", .width = 15},
    {.element = "janeiro", .width = 15},
    {.element = "fevereiro", .width = 15},
    {.element = "marco", .width = 15},
    {.element = "abril", .width = 15},
    {.element = "maio", .width = 15},
    {.element = "junho", .width = 15},
    {.element = "julho", .width = 15},
    {.element = "agosto", .width = 15},
    {.element = "setembro", .width = 15},
    {.element = "outubro", .width = 15},
    {.element = "novembro", .width = 15},
    {.element = "dezembro", .width = 15},
};

// Budget changes.
constexpr F kAlteracoesLeis[] = {
    {.element = "numeroLeiAlteracao", .width = 20},
    {.element = "dataPublicacaoLeiAlteracao", .width = 10},
    {.element = "lei", .width = 2},
    {.element = "percentualCreditoAdicional", .width = 10},
    {.element = "sinal", .width = 1},
};
// A budget change carries the same eight keys as a budget line, with the rubric before the
// resource. Then come the document and change numbers of five characters each, their dates, a
// two-character change type, a value of up to 20 and a one-character sign.
constexpr F kAlteracaoDotacao[] = {
    {.element = "idOrgao", .width = 2},
    {.element = "idUnidadeOrcamentaria", .width = 4},
    {.element = "idFuncao", .width = 2},
    {.element = "idSubFuncao", .width = 3},
    {.element = "idPrograma", .width = 4},
    {.element = "idAcaoOrcamentaria", .width = 4},
    {.element = "idRubricaDespesa", .width = 17},
    {.element = "idRecursoVinculado", .width = 14},
    {.element = "numeroDocumento", .width = 5},
    {.element = "dataDocumento", .width = 10},
    {.element = "dataAlteracao", .width = 10},
    {.element = "numeroAlteracao", .width = 5},
    {.element = "tipoAlteracao", .width = 2},
    {.element = "valorAlteracao", .width = 20},
    {.element = "sinal", .width = 1},
};

// Multi-year plan.
constexpr F kPPA[] = {
    {.element = "idOrgao", .width = 2},
    {.element = "idUnidadeOrcamentaria", .width = 4},
    {.element = "idPrograma", .width = 4},
    {.element = "idAcaoOrcamentaria", .width = 4},
    {.element = "metaFisica1Ano", .width = 15},
    {.element = "metaFisica2Ano", .width = 15},
    {.element = "metaFisica3Ano", .width = 15},
    {.element = "metaFisica4Ano", .width = 15},
    {.element = "metaFisicaTotal", .width = 15},
    {.element = "metaFinanceira1Ano", .width = 15},
    {.element = "metaFinanceira2Ano", .width = 15},
    {.element = "metaFinanceira3Ano", .width = 15},
    {.element = "metaFinanceira4Ano", .width = 15},
    {.element = "metaFinanceiraTotal", .width = 15},
    {.element = "unidadeMedida", .width = 10},
};
// An objective is keyed by a three-character idObjetivoPpa within a four-character program.
// ObjetivoPPA is one of the two names Era2026 maps to a Ppa spelling.
constexpr F kObjetivoPPA[] = {
    {.element = "idObjetivoPpa", .width = 3},
    {.element = "idPrograma", .width = 4},
    {.element = "descricaoObjetivo", .width = 150},
};
// An indicator is keyed by its own three-character id within an objective and a program. The four
// yearly targets take up to 20 each. IndicadorPrevistoPPA is the other name Era2026 renames.
constexpr F kIndicadorPrevistoPPA[] = {
    {.element = "idIndicadorPrevistoPpa", .width = 3},
    {.element = "idObjetivoPpa", .width = 3},
    {.element = "idPrograma", .width = 4},
    {.element = "nomeIndicador", .width = 100},
    {.element = "medidaIndicador", .width = 15},
    {.element = "metaIndicador1ano", .width = 20},
    {.element = "metaIndicador2ano", .width = 20},
    {.element = "metaIndicador3ano", .width = 20},
    {.element = "metaIndicador4ano", .width = 20},
};
// Shares the three keys of IndicadorPrevistoPPA with the same order and widths. It then has an
// observation of up to 100 and four yearly achieved values of 20 each, and its element names stand
// as written.
constexpr F kIndicadorAlcancadoPPA[] = {
    {.element = "idIndicadorPrevistoPpa", .width = 3},
    {.element = "idObjetivoPpa", .width = 3},
    {.element = "idPrograma", .width = 4},
    {.element = "Observacao", .width = 100},
    {.element = "IndicadorAlcancado1ano", .width = 20},
    {.element = "IndicadorAlcancado2ano", .width = 20},
    {.element = "IndicadorAlcancado3ano", .width = 20},
    {.element = "IndicadorAlcancado4ano", .width = 20},
};
// Uses the same four keys as PPA, in the same order: organ, unit, program and action. They are
// followed by a single yearly figure of up to 20 characters.
constexpr F kMetasAlcancadasPPA[] = {
    {.element = "idOrgao", .width = 2},
    {.element = "idUnidadeOrcamentaria", .width = 4},
    {.element = "idPrograma", .width = 4},
    {.element = "idAcaoOrcamentaria", .width = 4},
    {.element = "metaFisicaAlcançadaAno", .width = 20},
};

// Fiscal goals.
constexpr F kMetasFiscaisAnexoI[] = {
    {.element = "metaReceitaAnual", .width = 15},
    {.element = "receitaPrimaria", .width = 15},
    {.element = "metaDespesaAnual", .width = 15},
    {.element = "despesaPrimaria", .width = 15},
    {.element = "resultadoPrimario", .width = 15},
    {.element = "resultadoNominal", .width = 15},
    {.element = "dividaPublicaConsolidada", .width = 15},
    {.element = "dividaConsolidadaLiquida", .width = 15},
};

// Agreements, debts, court-ordered debts, fixed assets.
constexpr F kConvenio[] = {
    {.element = "idRecurdoVinculado", .width = 14}, // the court's own spelling
    {.element = "formaParticipacao", .width = 1},
    {.element = "cnpj", .width = 14},
    {.element = "numero", .width = 11},
    {.element = "data", .width = 10},
    {.element = "inicioVigencia", .width = 10},
    {.element = "finalVigencia", .width = 10},
    {.element = "valor", .width = 15},
    {.element = "valorContrapartida", .width = 15},
};
// A consolidated debt names its creditor by idCredor, 14 as in Credor, and its account by a
// 17-character contaContabil. The amounts run from saldoInicial through the year's movements to
// saldoAtual, each 15 wide. Two entries give field names of their own.
constexpr F kDividaConsolidada[] = {
    {.element = "tipo", .width = 2},
    {.element = "documento", .width = 20},
    {.element = "idCredor", .width = 14, .field = "idcredor"},
    {.element = "data", .width = 10},
    {.element = "saldoInicial", .width = 15},
    {.element = "incorporacaoDivida", .width = 15},
    {.element = "valorAmortizadoBimestral", .width = 15, .field = "valorAmortizadoBimestral "},
    {.element = "valorAmortizado", .width = 15},
    {.element = "valorCancelamento", .width = 15},
    {.element = "valorReconhecido", .width = 15},
    {.element = "saldoAtual", .width = 15},
    {.element = "contaContabil", .width = 17},
};
// A court-ordered debt carries a two-character tipo and origem. These are followed by five amounts
// of 15 each, from the opening balance to the part included in the budget.
constexpr F kPrecatorio[] = {
    {.element = "tipo", .width = 2},
    {.element = "origem", .width = 2},
    {.element = "saldoInicial", .width = 15},
    {.element = "valorReconhecido", .width = 15},
    {.element = "valorDesincorporado", .width = 15},
    {.element = "valorPago", .width = 15},
    {.element = "inclusoOrcamento", .width = 15},
};
// The table name keeps a 2023 suffix, while its file is BemAtivoImobilizado.xml. An asset line is
// placed by organ, unit and the 50-character idDepartamento, then a four-character asset type.
// Every amount from saldoInicial to saldoFinal, and the quantity, takes 20.
constexpr F kBemAtivoImobilizado2023[] = {
    {.element = "idOrgao", .width = 2},
    {.element = "idUnidadeOrcamentaria", .width = 4},
    {.element = "idDepartamento", .width = 50},
    {.element = "tipoBemImobilizado", .width = 4},
    {.element = "saldoInicial", .width = 20},
    {.element = "aquisicao", .width = 20},
    {.element = "incorporacao", .width = 20},
    {.element = "recebidosPorDoacao", .width = 20},
    {.element = "reavaliacao", .width = 20},
    {.element = "depreciacao", .width = 20},
    {.element = "amortizacao", .width = 20},
    {.element = "exaustao", .width = 20},
    {.element = "reducaoAoValorRecuperavel", .width = 20},
    {.element = "alienacao", .width = 20},
    {.element = "concedidosPorDoacao", .width = 20},
    {.element = "baixa", .width = 20},
    {.element = "saldoFinal", .width = 20},
    {.element = "quantidadeBemImobilizado", .width = 20},
};

// Commitments, liquidations, payments.
constexpr F kEmpenhos[] = {
    {.element = "idOrgao", .width = 2},
    {.element = "idUnidadeOrcamentaria", .width = 4},
    {.element = "idFuncao", .width = 2},
    {.element = "idSubFuncao", .width = 3},
    {.element = "idPrograma", .width = 4},
    {.element = "idAcaoOrcamentaria", .width = 4},
    {.element = "idRubricaDespesa", .width = 17},
    {.element = "idRecursoVinculado", .width = 14},
    {.element = "idCredor", .width = 14},
    {.element = "numeroEmpenho", .width = 13},
    {.element = "data", .width = 10},
    {.element = "valor"},
    {.element = "sinal", .width = 1},
    {.element = "historico", .width = 255},
    {.element = "contraPartida", .width = 9},
    {.element = "modalidadeLicitacao", .width = 2},
    // The year and the eleven digits of the number reach the court whole.
    {.element = "numeroProcesso", .width = 15},
    {.element = "dataProcesso", .width = 10},
    {.element = "numeroContrato", .width = 15},
    {.element = "dataContrato", .width = 10},
    {.element = "numeroConvenio", .width = 15},
    {.element = "dataConvenio", .width = 10},
    {.element = "numeroObra", .width = 15},
    {.element = "tipo", .width = 1},
};
// A liquidation refers to its commitment by the 13-character numeroEmpenho of Empenhos and has its
// own 13-character number. Its valor sets no width, as valor does in Empenhos and
// MovimentoContabil.
constexpr F kLiquidacao[] = {
    {.element = "numeroEmpenho", .width = 13},
    {.element = "numeroLiquidacao", .width = 13},
    {.element = "data", .width = 10},
    {.element = "valor"},
    {.element = "sinal", .width = 1},
    {.element = "historico", .width = 255},
    {.element = "numeroProcesso", .width = 15},
    {.element = "idCredor", .width = 14},
    {.element = "referenciaMes", .width = 7},
    {.element = "referenciaAno", .width = 7},
};
// A liquidation receipt is keyed by commitment and liquidation numbers, each 13 wide as in
// Liquidacao. The document number, value, invoice authorisation and invoice model take 15 each.
constexpr F kComprovanteLiquidacao[] = {
    {.element = "numeroEmpenho", .width = 13},
    {.element = "numeroLiquidacao", .width = 13},
    {.element = "tipoDocumento", .width = 1},
    {.element = "numeroDocumento", .width = 15},
    {.element = "sinal", .width = 10},
    {.element = "valor", .width = 15},
    {.element = "dataDocumento", .width = 10},
    {.element = "descricao", .width = 255},
    {.element = "autorizacaoNotaFiscal", .width = 15},
    {.element = "modeloNotaFiscal", .width = 15},
};
// A payment carries a commitment number, its own number and a liquidation number, each 13
// characters, the width these keys have in Empenhos and Liquidacao. The value is 17 wide.
constexpr F kPagamento[] = {
    {.element = "numeroEmpenho", .width = 13},
    {.element = "numeroPagamento", .width = 13},
    {.element = "numeroLiquidacao", .width = 13},
    {.element = "data", .width = 10},
    {.element = "valor", .width = 17},
    {.element = "sinal", .width = 1},
    {.element = "historico", .width = 255},
    {.element = "numeroProcesso", .width = 15},
};
// A deposit ties a payment, given by its commitment and payment numbers, to a resource and a
// 17-character account. numeroRegistro is 13 wide, as in PagamentoFinanceiro and
// MovimentoContabil.
constexpr F kDepositoPagamento[] = {
    {.element = "idRecursoVinculado", .width = 14},
    {.element = "contaContabil", .width = 17},
    {.element = "numeroEmpenho", .width = 13},
    {.element = "numeroPagamento", .width = 13},
    {.element = "numeroRegistro", .width = 13},
    {.element = "data", .width = 10},
    {.element = "valor", .width = 17},
    {.element = "sinal", .width = 1},
    {.element = "tipo", .width = 2},
};
// Holds the same resource, commitment, payment and record keys as DepositoPagamento, but in
// another order: the account comes after the date and the sign before the value. numeroDocumento
// sets no width.
constexpr F kPagamentoFinanceiro[] = {
    {.element = "idRecursoVinculado", .width = 14},
    {.element = "numeroEmpenho", .width = 13},
    {.element = "numeroPagamento", .width = 13},
    {.element = "numeroRegistro", .width = 13},
    {.element = "data", .width = 10},
    {.element = "contaContabil", .width = 17},
    {.element = "sinal", .width = 1},
    {.element = "valor", .width = 17},
    {.element = "tipoDocumento", .width = 1},
    {.element = "numeroDocumento"},
    {.element = "tipoPagamento", .width = 2},
};

// Revenue.
constexpr F kReceita[] = {
    {.element = "idOrgao", .width = 2},
    {.element = "idUnidadeOrcamentaria", .width = 4},
    {.element = "idContaReceitaOrcamentaria"},
    {.element = "idRecursoVinculado", .width = 14},
    {.element = "tipoNivelConta", .width = 1},
    {.element = "tipoOperacaoReceita", .width = 3},
    {.element = "realizadaJaneiro", .width = 15},
    {.element = "realizadaFevereiro", .width = 15},
    {.element = "realizadaMarco", .width = 15},
    {.element = "realizadaAbril", .width = 15},
    {.element = "realizadaMaio", .width = 15},
    {.element = "realizadaJunho", .width = 15},
    {.element = "realizadaJulho", .width = 15},
    {.element = "realizadaAgosto", .width = 15},
    {.element = "realizadaSetembro", .width = 15},
    {.element = "realizadaOutubro", .width = 15},
    {.element = "realizadaNovembro", .width = 15},
    {.element = "realizadaDezembro", .width = 15},
};
// A second cursor over Receita's records; its own fields are never written.
constexpr F kReceitaCache[] = {
    {.element = "idOrgao", .width = 2},
    {.element = "idUnidadeOrcamentaria", .width = 4},
    {.element = "idContaReceitaOrcamentaria", .width = 20},
    {.element = "realizadaJaneiro", .width = 15},
    {.element = "realizadaFevereiro", .width = 15},
    {.element = "realizadaMarco", .width = 15},
    {.element = "realizadaAbril", .width = 15},
    {.element = "realizadaMaio", .width = 15},
    {.element = "realizadaJunho", .width = 15},
    {.element = "realizadaJulho", .width = 15},
    {.element = "realizadaAgosto", .width = 15},
    {.element = "realizadaSetembro", .width = 15},
    {.element = "realizadaOutubro", .width = 15},
    {.element = "realizadaNovembro", .width = 15},
    {.element = "realizadaDezembro", .width = 15},
    {.element = "tipoOperacaoReceita", .width = 3},
};

// Transfers and extra-budget movements.
constexpr F kRecDespExtraOrcamentarias[] = {
    {.element = "idRecursoVinculado", .width = 14},
    {.element = "numeroExtraOrcamentario", .width = 13},
    {.element = "contaContabil", .width = 17},
    {.element = "debitoCredito", .width = 1},
    {.element = "despesaReceita", .width = 1},
    {.element = "tipoMovimentacao", .width = 2},
    {.element = "data", .width = 10},
    {.element = "valor", .width = 15},
};
// Keyed by numeroLancamento, 13 characters as in MovimentoContabil. banco is three characters here
// against five in AtivoFinanceiro, and numeroContaCorrente sets no width in either table.
constexpr F kTransferencias[] = {
    {.element = "numeroLancamento", .width = 13},
    {.element = "tipoTransferencia", .width = 2},
    {.element = "idRecursoVinculado", .width = 14},
    {.element = "contaContabil", .width = 17},
    {.element = "debitoCredito", .width = 1},
    {.element = "banco", .width = 3},
    {.element = "agenciaBanco", .width = 5},
    {.element = "numeroContaCorrente"},
    {.element = "valor", .width = 15},
    {.element = "data", .width = 10},
    {.element = "descricao", .width = 255},
};

// Accounting movements and balances.
constexpr F kMovimentoContabil[] = {
    {.element = "numeroRegistro", .width = 13},
    {.element = "numeroLancamento", .width = 13},
    {.element = "contaContabil", .width = 17},
    {.element = "identificador", .width = 1},
    {.element = "dataLancamento", .width = 10},
    {.element = "valor"},
    {.element = "historico", .width = 255},
    {.element = "tipo", .width = 1},
};
// For each organ, unit and 17-character account, the previous, movement and current balances are
// each split into a debit and a credit column of 15. numeroNivelConta is two characters here,
// where LoaReceita and BalanceteReceita type it integer.
constexpr F kBalanceteVerificacao[] = {
    {.element = "idOrgao", .width = 2},
    {.element = "idUnidadeOrcamentaria", .width = 4},
    {.element = "contaContabil", .width = 17},
    {.element = "saldoAnteriorContaDevedora", .width = 15},
    {.element = "saldoAnteriorContaCredora", .width = 15},
    {.element = "movimentoContaDevedora", .width = 15},
    {.element = "movimentoContaCredora", .width = 15},
    {.element = "saldoAtualContaDevedora", .width = 15},
    {.element = "saldoAtualContaCredora", .width = 15},
    {.element = "descricao", .width = 255},
    {.element = "escrituracao", .width = 1},
    {.element = "indicadorSuperavitFinanceiro", .width = 1},
    {.element = "numeroNivelConta", .width = 2},
    {.element = "sistemaContabil", .width = 1},
    {.element = "tipoBalancete", .width = 1},
};
// Lists dotacaoAtualizada between the monthly schedule and valorEmpenhado. It is the one element
// of this table that the plain columns of Balancetes2026 leave out. Four extraordinary credit
// entries give field names shorter than their elements.
constexpr F kBalanceteDespesa[] = {
    {.element = "idOrgao", .width = 2},
    {.element = "idUnidadeOrcamentaria", .width = 4},
    {.element = "idFuncao", .width = 2},
    {.element = "idSubFuncao", .width = 3},
    {.element = "idPrograma", .width = 4},
    {.element = "idAcaoOrcamentaria", .width = 4},
    {.element = "idRubricaDespesa", .width = 17},
    {.element = "idRecursoVinculado", .width = 14},
    {.element = "dotacaoInicial", .width = 15},
    {.element = "atualizacaoMonetaria", .width = 15},
    {.element = "creditoSuplementarReducaoDotacao", .width = 15},
    {.element = "creditoSuplementarSuperavitFinanceiro", .width = 15},
    {.element = "creditoSuplementarExcessoArrecadacao", .width = 15},
    {.element = "creditoSuplementarOperacaoCredito", .width = 15},
    {.element = "creditoEspecialReducaoDotacao", .width = 15},
    {.element = "creditoEspecialSuperavitFinanceiro", .width = 15},
    {.element = "creditoEspecialExcessoArrecadacao", .width = 15},
    {.element = "creditoEspecialOperacaoCredito", .width = 15},
    {.element = "creditoExtraordinario", .width = 15},
    {.element = "creditoExtraordinarioSuperavitFinanceiro", .width = 15, .field = "creditoExtraOrdinSuperFinan"},
    {.element = "creditoExtraordinarioExcessoArrecadacao", .width = 15, .field = "creditoExtraordinExcessoArrec"},
    {.element = "creditoExtraordinarioAnulacaoDotacao", .width = 15, .field = "creditoExtraordinarioAnulaDotac"},
    {.element = "creditoExtraordinarioOperacaoCredito", .width = 15, .field = "creditoExtraordinarioOperCred"},
    {.element = "reducaoDotacaoOrcamentaria", .width = 15},
    {.element = "suplementaRecursoVinculado", .width = 14},
    {.element = "reducaoRecursoVinculado", .width = 14},
    {.element = "cronogramaDesenvolvimentoMensal1", .width = 15},
    {.element = "cronogramaDesenvolvimentoMensal2", .width = 15},
    {.element = "dotacaoAtualizada", .width = 15},
    {.element = "valorEmpenhado", .width = 15},
    {.element = "valorLiquidado", .width = 15},
    {.element = "valorPago", .width = 15},
    {.element = "valorLimitadoLrf", .width = 15},
    {.element = "valorRecomposicaoDotacaoLrf", .width = 15},
    {.element = "valorPrevistoRealizadoTerminoExercicioLrf", .width = 15},
    {.element = "aumentoMovimentoOrcamentoQdd", .width = 15},
    {.element = "reducaoMovimentoOrcamentoQdd", .width = 15},
};
// For each organ, unit, revenue account and resource: the initial and updated forecast, the
// bimonthly goal, and the month's and accumulated collections. The account and both collections
// set no width, and numeroNivelConta is typed integer.
constexpr F kBalanceteReceita[] = {
    {.element = "idOrgao", .width = 2},
    {.element = "idUnidadeOrcamentaria", .width = 4},
    {.element = "idContaReceitaOrcamentaria"},
    {.element = "idRecursoVinculado", .width = 14},
    {.element = "valorReceitaOrcadaInicial", .width = 15},
    {.element = "valorReceitaOrcadaAtualizada", .width = 15},
    {.element = "metaArrecadacaoBimestral", .width = 15},
    {.element = "valorReceitaRealizadaMensal"},
    {.element = "valorReceitaRealizadaAcumulada"},
    {.element = "descricao", .width = 255},
    {.element = "tipoNivelConta", .width = 1},
    {.element = "numeroNivelConta", .type = ftInteger},
    {.element = "tipoOperacaoReceita", .width = 3},
};
// For each organ, unit, 17-character account and resource: a bank, branch and account number with
// a one-character type and classification. It also holds the resource's opening and closing
// balances of 15 each.
constexpr F kAtivoFinanceiro[] = {
    {.element = "idOrgao", .width = 2},
    {.element = "idUnidadeOrcamentaria", .width = 4},
    {.element = "contaContabil", .width = 17},
    {.element = "idRecursoVinculado", .width = 14},
    {.element = "banco", .width = 5},
    {.element = "agenciaBanco", .width = 5},
    {.element = "numeroContaCorrente"},
    {.element = "tipo", .width = 1},
    {.element = "classificacao", .width = 1},
    {.element = "saldoFonteInicial", .width = 15},
    {.element = "saldoFonteFinal", .width = 15},
};

// Pairs each table name with a file name and its field list. ReceitaCache is the only entry whose
// file is nullptr, matching its note that its own fields are never written. File names often
// differ from table names, as Projativ with AcaoOrcamentaria.xml and ContaReceita with
// ContaReceitaOrcamentaria.xml.
const TTabelaLayout kTabelas[] = {
    {.table = "Orgao", .file = "Orgao.xml", .fields = kOrgao},
    {.table = "Funcao", .file = "Funcao.xml", .fields = kFuncao},
    {.table = "SubFuncao", .file = "SubFuncao.xml", .fields = kSubFuncao},
    {.table = "Programa", .file = "Programa.xml", .fields = kPrograma},
    {.table = "Projativ", .file = "AcaoOrcamentaria.xml", .fields = kProjativ},
    {.table = "Unidade", .file = "UnidadeOrcamentaria.xml", .fields = kUnidade},
    {.table = "RubricaDespesa", .file = "RubricaDespesa.xml", .fields = kRubricaDespesa},
    {.table = "InfoRemessa2025", .file = "InfoRemessa.xml", .fields = kInfoRemessa2025},
    {.table = "ContaReceita", .file = "ContaReceitaOrcamentaria.xml", .fields = kContaReceita},
    {.table = "RecursoVinculado", .file = "RecursoVinculado.xml", .fields = kRecursoVinculado},
    {.table = "Credor", .file = "Credor.xml", .fields = kCredor},
    {.table = "Departamento", .file = "Departamento.xml", .fields = kDepartamento},
    {.table = "LeisOrcamentarias", .file = "LeiOrcamentaria.xml", .fields = kLeisOrcamentarias},
    {.table = "LoaReceita", .file = "LoaReceita.xml", .fields = kLoaReceita},
    {.table = "LoaDespesa", .file = "LoaDespesa.xml", .fields = kLoaDespesa},
    {.table = "AlteracoesLeis", .file = "AlteracaoLei.xml", .fields = kAlteracoesLeis},
    {.table = "AlteracaoDotacao", .file = "AlteracaoOrcamentaria.xml", .fields = kAlteracaoDotacao},
    {.table = "PPA", .file = "Ppa.xml", .fields = kPPA},
    {.table = "ObjetivoPPA", .file = "ObjetivoPPA.xml", .fields = kObjetivoPPA},
    {.table = "IndicadorPrevistoPPA", .file = "IndicadorPrevistoPPA.xml", .fields = kIndicadorPrevistoPPA},
    {.table = "IndicadorAlcancadoPPA", .file = "IndicadorAlcancadoPPA.xml", .fields = kIndicadorAlcancadoPPA},
    {.table = "MetasAlcancadasPPA", .file = "MetasAlcancadasPPA.xml", .fields = kMetasAlcancadasPPA},
    {.table = "MetasFiscaisAnexoI", .file = "MetaFiscalAnexoI.xml", .fields = kMetasFiscaisAnexoI},
    {.table = "Convenio", .file = "Convenio.xml", .fields = kConvenio},
    {.table = "DividaConsolidada", .file = "DividaConsolidada.xml", .fields = kDividaConsolidada},
    {.table = "Precatorio", .file = "Precatorio.xml", .fields = kPrecatorio},
    {.table = "BemAtivoImobilizado2023", .file = "BemAtivoImobilizado.xml", .fields = kBemAtivoImobilizado2023},
    {.table = "Empenhos", .file = "Empenho.xml", .fields = kEmpenhos},
    {.table = "Liquidacao", .file = "Liquidacao.xml", .fields = kLiquidacao},
    {.table = "ComprovanteLiquidacao", .file = "ComprovanteLiquidacao.xml", .fields = kComprovanteLiquidacao},
    {.table = "Pagamento", .file = "Pagamento.xml", .fields = kPagamento},
    {.table = "DepositoPagamento", .file = "DepositoPagamento.xml", .fields = kDepositoPagamento},
    {.table = "PagamentoFinanceiro", .file = "PagamentoFinanceiro.xml", .fields = kPagamentoFinanceiro},
    {.table = "Receita", .file = "Receita.xml", .fields = kReceita},
    {.table = "ReceitaCache", .file = nullptr, .fields = kReceitaCache},
    {.table = "RecDespExtraOrcamentarias", .file = "ReceitaDespesaExtraOrcamentaria.xml", .fields = kRecDespExtraOrcamentarias},
    {.table = "Transferencias", .file = "Transferencia.xml", .fields = kTransferencias},
    {.table = "MovimentoContabil", .file = "MovimentoContabil.xml", .fields = kMovimentoContabil},
    {.table = "BalanceteVerificacao", .file = "BalanceteVerificacao.xml", .fields = kBalanceteVerificacao},
    {.table = "BalanceteDespesa", .file = "BalanceteDespesa.xml", .fields = kBalanceteDespesa},
    {.table = "BalanceteReceita", .file = "BalanceteReceita.xml", .fields = kBalanceteReceita},
    {.table = "AtivoFinanceiro", .file = "AtivoFinanceiro.xml", .fields = kAtivoFinanceiro},
};

} // namespace

// Hands the whole table array to the TModuloRegistros base. The array is a namespace-scope
// constant, so its storage outlives every instance.
TACP2026::TACP2026() : TModuloRegistros(kTabelas) {}

// Returns a view over the same array the constructor passes on. It covers all entries in
// declaration order and stays valid for the program's life, since kTabelas has static storage.
std::span<const TTabelaLayout> TACP2026::Layouts()
{
    return kTabelas;
}
