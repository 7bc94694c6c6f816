#pragma once
#include "GeracaoPorta.h"
#include "GeradorXML.h"
#include "Intercept.FireDAC.h"
#include "Intercept.Tclientdataset.h"
#include "MIRVA.Datamodule.Interfaces.h"
#include "Periodicidade.h"
#include "PlanoEra.h"
#include "RegistroArquivo.h"
#include "RegrasEra.h"
#include "UiPort.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

class TDM;
class EConvertError;
class EDatabaseError;
struct TFalhaBanco;

// One file of an era's plan as a run of one code uses it: the builder that
// writes it, called with its plan row. A builder that this version does not
// have yet leaves `construtor` empty; its file is then reported, if chosen.
struct TEtapaGeracao {
    QString metodo;  // the builder's name
    QString arquivo; // the file it writes
    bool mudaTipoAntes = false; // the file-kind label changes before this file
    std::function<void()> construtor;
};

// Ends a run the way a failed pre-check does: the message is shown, Parar is
// set and nothing more is written.
class EParadaGeracao : public std::runtime_error {
public:
    EParadaGeracao(const QString& mensagem, TMsgDlgType tipo)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem), m_tipo(tipo) {}
    const QString& Mensagem() const { return m_mensagem; }
    TMsgDlgType Tipo() const { return m_tipo; }

private:
    QString m_mensagem;
    TMsgDlgType m_tipo;
};

// The status line of a cancelled run: `gravados` of the `escolhidos` files
// are in `pasta`, the remittance folder.
QString SituacaoCancelada(int gravados, int escolhidos, const QString& pasta);

// A database failure of a known kind in a log row: the cause, to follow
// "...: " (lower case first, the engine's text after "Detalhe:"), and what
// the user should do, ending with generating the one file again
// (`umArquivo`) or the remittance's files. Empty for a failure of no known
// kind, which keeps its own wording.
QString CausaFalhaBanco(const TFalhaBanco& falha, const EDatabaseError& erro);
QString CorrecaoFalhaBanco(const TFalhaBanco& falha, bool umArquivo);

// The generator framework every layout era shares: the run's settings, the
// run driver (Gerar) and the frame every file builder is written on
// (CRIAR_ARQ, SQL, Ret, LOG, Fecha_arq) with its status table and error log.
// An era brings its record tables, its plan of builders, its pre-checks and
// repairs, and a few policies through the protected hooks.
class TGeradorBase : public IDmGerador {
public:
    // IDmGerador.
    TClientDataSet& GetCdsGerando() override { return CdsGerando; }
    void SetReferencia(const QString& Value) override { FMes = Value; }
    void SetEntidade(const QString& Value) override;
    void SetCaminho(const QString& Value) override { Caminho = Value; }
    void SetAno(const QString& Value) override { Ano = Value; }
    void CriaArquivosSelecionados() override { ArquivosSelecionados = QStringList(); }
    void SetArquivosSelecionados(const QString& Value) override;
    void CriaListaXML() override { listaXML = QStringList(); }
    QStringList GetListaXML() override { return listaXML; }
    void SetTelaProgress(IBarraProgresso* Value) override { tela.progressBar = Value; }
    void LimpaMemoria() override { delete this; }
    QString GetPathXML() override { return PathXML; }
    bool GetParar() override { return Parar; }
    QString GetResultadoTempo() override { return lblTempo; }
    void Gerar() override;

    // The builder frame.
    // One ordinary file: opens it, prepares its record table, runs its query
    // and appends one record per row (plain columns first, then the builder's
    // own code for the row), then closes it. `linha`, when given, runs once
    // when the query is open and answers the code for each row, so it finds
    // its fields and columns once per file.
    using TLinhaArquivo = std::function<void()>;
    using TMontaLinha = std::function<TLinhaArquivo(TRegistroArquivo&)>;
    using TConsultaArquivo = ::TConsultaArquivo;
    void GeraArquivo(const QString& arq, TDataSet& tabela, const TConsultaArquivo& consulta,
                     std::span<const TColunaArquivo> colunas, const TMontaLinha& linha = {});
    // GeraArquivo's second half, for a builder that opened the file and
    // prepared its table itself (and did its own work in between).
    void EscreveDaConsulta(const QString& arq, TDataSet& tabela, const TConsultaArquivo& consulta,
                           std::span<const TColunaArquivo> colunas, const TMontaLinha& linha = {});
    // The records of GeraArquivo from the rows of qryGeral, already open: the
    // query is read once and its rows given back as they are used. False when
    // the run was cancelled on the way. With `escrita`, each record goes to
    // the file as soon as it is made.
    bool PreencheRegistros(TDataSet& tabela, std::span<const TColunaArquivo> colunas, const TMontaLinha& linha = {},
                           TEscritorXML* escrita = nullptr);
    // Opens file `arq` (its status row, progress, message pumping); false when
    // the file is not selected and the builder is to end at once.
    bool CRIAR_ARQ(const QString& Tipo, const QString& arq);
    // Writes the record table as the file and completes its status row.
    void Fecha_arq(const QString& Tipo, const QString& arquivo, int size, TDataSet& Cds);
    // Fecha_arq's second half: the file's status row (and a log row when it
    // was not written) from the writer's answer.
    void RegistraArquivo(const QString& arquivo, int size, const TResultadoXML& r);
    // Runs a query in qryGeral; with FILTER, keeps only the rows whose EMPRESA
    // is the chosen entity (when one is chosen). Values for the query's
    // parameters go in `params`, never into the text.
    void SQL(const QString& T, bool FILTER, const std::map<QString, TValue>& params = {});
    void SQL(const TConsultaArquivo& consulta) { SQL(consulta.texto, consulta.filtro, consulta.params); }
    QString Ret(QStringView Tipo, const TValue& Valor, int Tamanho) const;
    // Records one problem: "I" indicative, "E" impeditive.
    void LOG(const QString& TipoErro, const QString& Problema, const QString& correcao);
    // Stores an amount (Ret kind "V") in a record field; an amount the field
    // cannot hold whole is logged as an impeditive problem of the record.
    void AtribuiValorRegistro(TField& campo, const TValue& valor, int tamanho = 2);
    void atualizaProgressBar(IBarraProgresso* bar, int posicao, int total, bool incr1);
    void defineCaminhoCSV(const QString& NomePasta);
    bool ArquivoSelecionado(const QString& nome) const;
    void ExibeSQL(const QString& texto);
    // The run was asked to stop (no more files, no final message).
    bool Cancelado() const;

    // Sets dtini, dtfim, MesInicial, MesAtual and the dotted forms for a code.
    void definePeriodo(const QString& codigo);
    // The months of the run's period on the date column `coluna`, as SQL over
    // the parameter MES (the period's closing month): that month, or the
    // months of a longer period that end with it.
    QString NosMesesDoPeriodo(const QString& coluna) const;
    // The months of the year before the period's first one.
    QString AntesDoPeriodo(const QString& coluna) const;
    // The entity as a query parameter (null when none is chosen).
    TValue EntidadeParam() const;
    // Where this run wrote LOG_MIRVA.XML; empty when it wrote none.
    const QString& ArquivoLog() const { return FArquivoLog; }
    // The files of the run's code the user chose (known once the file phase
    // has begun), and those of them this run wrote into the folder.
    int ArquivosEscolhidos() const { return FArquivosEscolhidos; }
    int ArquivosGravados() const;

    // The plan of the code, in call order (only the files the code writes).
    std::vector<TEtapaGeracao> EtapasDoCodigo(const QString& codigo);
    // The file of a plan row (from the era's layout) and its record table.
    QString arquivoDa(const TArquivoPlano& etapa) const;
    TClientDataSet& tabelaDa(const TArquivoPlano& etapa);
    // An ordinary file of a builder, by its plan row.
    void geraArquivo(const TArquivoPlano& etapa, const TConsultaArquivo& consulta, const TMontaLinha& linha = {});

    // Components.
    TClientDataSet CdsGerando{QStringLiteral("CdsGerando")};
    TClientDataSet CdsLog{QStringLiteral("CdsLog")};
    TFDQuery qryGeral;

    // Run state (names as every era's generator spells them).
    QString FMes;
    QString Caminho;
    QString Entidade;
    QString PathXML;
    QString Tipo_Arq;
    QString Arquivo;
    QString MesInicial; // first month of the period (the bimonthly eras' first month)
    QString MesAtual;   // the month that closes the period
    QString Ano;
    QString Pasta;
    QString dtini, dtfim, dtIniPontos, dtFimPontos;
    QString ErroTipo;
    QString ErroTipoGeral;
    bool Erro = false;
    bool ErroGeral = false;
    bool Parar = false;
    bool cancelar = false;
    QStringList listaXML;
    std::optional<QStringList> ArquivosSelecionados;
    struct TTela {
        IBarraProgresso* progressBar = nullptr;
    } tela;
    QString lblTempo;

protected:
    TGeradorBase(TDM& dm, const TRegrasEra& regras);
    virtual ~TGeradorBase();

    // Era hooks.
    // The era's plan: groups of files in call order (PlanoEra.h).
    virtual std::span<const TGrupoPlano> Grupos() const = 0;
    // The layouts of the era's record tables.
    virtual std::span<const TTabelaLayout> Tabelas() const = 0;
    // The record table of that name in the current run; null between runs.
    virtual TClientDataSet* TabelaRegistros(const QString& tabela)
    {
        (void)tabela;
        return nullptr;
    }
    virtual const TEraLayout& Layout() const = 0;
    // The checks and repairs before the files; false when one stopped the run
    // (it called Para).
    virtual bool VerificacoesIniciais() = 0;
    // Before anything of a run: the remittance is one this layout writes
    // (by default a code of its periodicity); false when it stopped the run
    // with its message (Para), before the settings, the log or any folder.
    virtual bool RemessaDoLeiaute();
    // After the folder is known and before the first builder (record tables, run settings).
    virtual void IniciaArquivos() {}
    // After the last builder, also when the run stopped while writing.
    virtual void EncerraArquivos() {}
    const TPeriodicidade& Periodicidade() const { return m_periodicidade; }
    const TRegrasEra& Regras() const { return m_regras; }

    // A stop: shows the message (button OK) and sets Parar.
    void Para(const QString& mensagem, TMsgDlgType tipo);
    // Makes PathXML with its missing levels; raises EParadaGeracao when it cannot.
    void CriaPasta();
    // Writes the window's folder and entity position to MIRVAPARAM.INI.
    void GravaParametros();
    // The data-partition pieces of a query. Written whenever the open
    // database has a partition structure and left out when it has none,
    // whatever the era: on a partitioned database a query without them reads
    // or multiplies another client's rows, and on an older database a written
    // "X.DB = Y.DB" names a column it lacks.
    bool Particionada() const;
    // The client's partition as a condition (" AND A.DB = 1 ").
    QString FiltraDB(const QString& alias, const QString& conectivo) const;
    // Row `a` in the partition of row `b`, as the rest of a join condition (" AND A.DB = B.DB").
    QString MesmoDB(const QString& a, const QString& b) const;
    // FiltraDB for a table the suite may keep outside the partition structure
    // even in a partitioned database: the condition only when `tabela` has a
    // DB column (asked of the database once per table and run), so the query keeps
    // to the client where it can and never names a column the table lacks.
    QString FiltraDBSeHouver(const QString& tabela, const QString& alias, const QString& conectivo) const;
    // SQL condition, introduced by AND: the budgeted deduction `rd` (a row of
    // RECORC_DEDUCOES) belongs to the entity :EMPRESA, whose forecast line is
    // the one its FICHA names, in its partition. Each deduction counts once,
    // however many lines of however many entities budget its code; with
    // `todas` the entity is not asked.
    QString DeducaoDaEntidade(const QString& rd, bool todas = false) const;
    // The era's resource code of row `alias` as SQL.
    QString CodigoRecurso(const QString& alias) const { return CodigoRecurso(alias, alias); }
    // The same of a row whose source parts are in row `fonte` and whose
    // resource link is in row `vinculo` (a commitment's link on its budget
    // line's source).
    QString CodigoRecurso(const QString& fonte, const QString& vinculo) const
    {
        return CodigoRecurso(TPartesRecurso::DaLinha(fonte, vinculo), vinculo);
    }
    // The same of parts written one by one (a default or another row's part
    // before a part); `vinculo` is the row the link parts come from.
    QString CodigoRecurso(const TPartesRecurso& partes, const QString& vinculo) const;

    TDM& dm;

    // A chosen file whose builder this build lacks: status 0 and an impeditive row.
    void arquivoIndisponivel(const QString& arquivo);

private:
    void pulaArquivo();
    // The status row of a chosen file that was not written: status 0, no
    // records, no size.
    void arquivoNaoGerado(const QString& arquivo);
    // The file phase of the run: folder, record tables, builders in order;
    // false when a stop ended it.
    bool GeraArquivos(const std::vector<TEtapaGeracao>& etapas);
    // The file in progress held a value it cannot carry: no file, status 0, an
    // impeditive row naming the value's field and record.
    void arquivoComValorInvalido(const EConvertError& e);
    // An error that ends the run (null: one that is no std::exception): an
    // impeditive row of the file in progress, then the log is saved.
    void GravaLogInterrompido(const std::exception* e) noexcept;
    // Saves the run's log as LOG_MIRVA.XML (a box when it cannot).
    void GravaLog();
    // GravaLog for a cancelled run: nothing raised goes further.
    void GravaLogCancelado() noexcept;
    int ArquivosEscolhidos(const std::vector<TEtapaGeracao>& etapas) const;

    const TRegrasEra& m_regras;
    const TPeriodicidade& m_periodicidade;

    QString FArquivoLog;
    int FArquivosEscolhidos = 0;
    mutable std::map<QString, bool> m_tabelasComDB;
};
