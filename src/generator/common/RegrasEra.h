#pragma once
#include "Periodicidade.h"

#include <QString>

// The five parts of a resource code, each an SQL expression: a row's own
// columns, or a part with its default or another row's part before it.
struct TPartesRecurso {
    QString induso, grupo, codigo, vinGrupo, vinCodigo;
    // The parts of row `fonte`, with the link parts of row `vinculo`.
    static TPartesRecurso DaLinha(const QString& fonte, const QString& vinculo);
    // A commitment's (`empenho`, a DESPES row): its own source parts where
    // it has them, else those of its budget line `linha`, and its own link.
    static TPartesRecurso DoEmpenho(const QString& empenho, const QString& linha);
    // A bank account's resource detail (a DESCON_DETALHE row): one without
    // source indicator or group is of the unlinked resources ("1", "500").
    static TPartesRecurso DoDetalheDaConta(const QString& detalhe);
};

// The rules in which the layout eras differ, one row per era. Builders and
// pre-checks ask the row instead of writing a code, a padding or an
// expression of their own, so an older era changes a value here, not a
// builder. Whether a query carries the data-partition conditions is not an
// era's rule: the open database decides it (TGeradorBase::FiltraDB, MesmoDB).
struct TRegrasEra {
    const char* era;                         // "2026", "2025", "2022", "2021", "antigo"
    const TPeriodicidade& (*periodicidade)(); // monthly or bimonthly codes and folders
    // The resource code as SQL, from its parts: {I}, {G} and {C} are the
    // source parts (FONINDUSO, FONGRUPO, FONCODIGO), {VG} and {VC} the link
    // parts (VINGRUPO, VINCODIGO), {J} the partition join of the VINCODIGO
    // row (alias V) the nine-digit code reads.
    const char* codigoRecurso;
    const char* rastroArquivo;       // what the trace line of a file starts with
    const char* mesNempgForaModoM;   // RETORNA_MES_NEMPG outside mode 'M'
    const char* anoNempgModoN;       // RETORNA_ANO_NEMPG in mode 'N'
    bool criarArqCancelado;          // CRIAR_ARQ's answer once the run is cancelled
    bool codigoDesconhecidoPara;     // an unknown code stops the run with a message
    // The commitment number as its parts join, not zero-padded to its width
    // (the bimonthly layouts pad each part instead).
    bool numeroEmpenhoSemZeros = false;
    // The pre-checks' texts where the eras part ways.
    bool unidadeReceitaCadastrada = false; // the revenue unit must be a budget unit of TABUNIDADE
    bool relatorioVinculosAntes = false;   // the resource-link report comes before its message box

    const TPeriodicidade& Periodicidade() const { return periodicidade(); }
    // The two year-end codes ("13"/"14", "07"/"08") and the ordinary code
    // whose period closes the year ("12", "06").
    QString PrimeiraRemessaFinal() const;
    QString UltimaRemessaFinal() const;
    QString CodigoEncerramento() const;
    // The code is one of the two year-end remittances.
    bool RemessaFinal(const QString& codigo) const { return Periodicidade().RemessaFinal(codigo); }
    QString CodigoRecurso(const TPartesRecurso& partes, const QString& juncaoV) const;
};

// The row of a layout era (the names of EraSicap); raises EProgrammingError
// for an era that has none.
const TRegrasEra& RegrasEra(const QString& era);
