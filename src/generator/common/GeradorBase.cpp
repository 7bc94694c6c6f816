#include "GeradorBase.h"

#include "BaseDados.h"
#include "Exceptions.h"
#include "FalhaBanco.h"
#include "Funcoes.h"
#include "IniFile.h"
#include "LayoutRegistro.h"
#include "LogMirva.h"
#include "Platform.h"
#include "Ret.h"
#include "TabelasGeracao.h"
#include "TravaPasta.h"
#include "ValorColuna.h"
#include "TrataErros.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <utility>

namespace {
const QString kIndicativo = QStringLiteral("Indicativo");
const QString kImpeditivo = QStringLiteral("Impeditivo");
const QString kCorrecaoSemMemoria =
    QStringLiteral("Feche outros programas para liberar memória e gere os arquivos novamente.");

bool somenteDigitos(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Kilobytes with three decimals in the workstation's decimal separator, as
// the status grid shows sizes.
QString tamanhoKb(qint64 bytes)
{
    QLocale local;
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    return local.toString(double(bytes) / 1024.0, 'f', 3) + QStringLiteral(" Kb");
}
} // namespace

TGeradorBase::TGeradorBase(TDM& dm_, const TRegrasEra& regras)
    : qryGeral(&dm_.Conexao, QStringLiteral("qryGeral")), dm(dm_), m_regras(regras),
      m_periodicidade(regras.Periodicidade())
{
    qryGeral.SetCachedUpdates(true);
    DeclaraCdsGerando(CdsGerando);
    DeclaraCdsLog(CdsLog);
}

TGeradorBase::~TGeradorBase() = default;

void TGeradorBase::SetEntidade(const QString& Value)
{
    const QString texto = Value.trimmed();
    if (texto.isEmpty()) {
        Entidade.clear();
        return;
    }
    // The entity goes into queries as a parameter; a text that is not a
    // plain number would otherwise have to be trusted inside SQL.
    bool ok = false;
    const int numero = texto.toInt(&ok);
    if (!ok || !somenteDigitos(texto))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Value));
    Entidade = QString::number(numero);
}

void TGeradorBase::SetArquivosSelecionados(const QString& Value)
{
    if (!ArquivosSelecionados)
        throw EProgrammingError(QStringLiteral("SetArquivosSelecionados before CriaArquivosSelecionados"));
    ArquivosSelecionados->append(Value);
}

TValue TGeradorBase::EntidadeParam() const
{
    return Entidade.isEmpty() ? TValue() : TValue(qint64(Entidade.toInt()));
}

QString TGeradorBase::NosMesesDoPeriodo(const QString& coluna) const
{
    const int anteriores = m_periodicidade.mesesPorPeriodo - 1;
    if (anteriores == 0)
        return QStringLiteral("EXTRACT(MONTH FROM %1) = :MES").arg(coluna);
    // One parameter for every era's period: its first month is counted back
    // from its closing one. (Both placeholders are filled in one pass, so a
    // column given as a placeholder of the caller's stays one.)
    return QStringLiteral("EXTRACT(MONTH FROM %1) BETWEEN CAST(:MES AS INTEGER) - %2 AND :MES").arg(coluna, QString::number(anteriores));
}

QString TGeradorBase::AntesDoPeriodo(const QString& coluna) const
{
    const int anteriores = m_periodicidade.mesesPorPeriodo - 1;
    if (anteriores == 0)
        return QStringLiteral("EXTRACT(MONTH FROM %1) < :MES").arg(coluna);
    return QStringLiteral("EXTRACT(MONTH FROM %1) < CAST(:MES AS INTEGER) - %2").arg(coluna, QString::number(anteriores));
}

bool TGeradorBase::Particionada() const
{
    return dm.CadCli && dm.CadCli->EstruturaDB();
}

QString TGeradorBase::FiltraDB(const QString& alias, const QString& conectivo) const
{
    return dm.CadCli ? dm.CadCli->FiltraDB(alias, conectivo) : QString();
}

QString TGeradorBase::MesmoDB(const QString& a, const QString& b) const
{
    return Particionada() ? QStringLiteral(" AND %1.DB = %2.DB").arg(a, b) : QString();
}

QString TGeradorBase::FiltraDBSeHouver(const QString& tabela, const QString& alias, const QString& conectivo) const
{
    if (!Particionada())
        return {};
    auto it = m_tabelasComDB.find(tabela);
    if (it == m_tabelasComDB.end()) {
        TFDQuery q(&dm.Conexao);
        q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS "
                                "WHERE RDB$RELATION_NAME = :TABELA AND RDB$FIELD_NAME = 'DB'"));
        q.ParamByName(QStringLiteral("TABELA")).SetValue(tabela.toUpper());
        q.Open();
        it = m_tabelasComDB.emplace(tabela, q.Fields(0).AsLargeInt() > 0).first;
    }
    return it->second ? FiltraDB(alias, conectivo) : QString();
}

QString TGeradorBase::DeducaoDaEntidade(const QString& rd, bool todas) const
{
    return QStringLiteral(" AND EXISTS (SELECT 1 FROM RECORC RDO WHERE RDO.FICHA = %1.FICHA%2%3)")
        .arg(rd, MesmoDB(QStringLiteral("RDO"), rd), todas ? QString() : QStringLiteral(" AND RDO.EMPRESA = :EMPRESA"));
}

QString TGeradorBase::CodigoRecurso(const TPartesRecurso& partes, const QString& vinculo) const
{
    return m_regras.CodigoRecurso(partes, MesmoDB(QStringLiteral("V"), vinculo));
}

bool TGeradorBase::Cancelado() const
{
    return cancelar || BaseDados::CancelaGeracao.load();
}

// ------------------------------------------------------------ builder frame

bool TGeradorBase::ArquivoSelecionado(const QString& nome) const
{
    return ArquivosSelecionados && ArquivosSelecionados->contains(nome, Qt::CaseInsensitive);
}

void TGeradorBase::ExibeSQL(const QString& texto)
{
    const QString branco = QStringLiteral(" ");
    PortaGeracao().AcrescentaSQL({branco, branco, texto, branco, branco});
}

void TGeradorBase::atualizaProgressBar(IBarraProgresso* bar, int posicao, int total, bool incr1)
{
    if (!bar)
        return;
    if (incr1) {
        bar->IncPartsByOne();
        return;
    }
    if (posicao != -99)
        bar->SetPartsComplete(posicao);
    if (total != -99)
        bar->SetTotalParts(total);
}

void TGeradorBase::defineCaminhoCSV(const QString& NomePasta)
{
    const QChar separador = Platform::LocalSeparator();
    QString pasta = Caminho;
    if (!pasta.endsWith(separador))
        pasta += separador;
    PathXML = pasta + NomePasta;
}

void TGeradorBase::CriaPasta()
{
    if (QDir(PathXML).exists() || QDir().mkpath(PathXML))
        return;
    throw EParadaGeracao(QStringLiteral("Não é possível criar o diretório: ") + PathXML, TMsgDlgType::mtWarning);
}

bool TGeradorBase::CRIAR_ARQ(const QString& Tipo, const QString& arq)
{
    if (Cancelado())
        return m_regras.criarArqCancelado;
    CriaPasta();
    if (!ArquivoSelecionado(arq)) {
        atualizaProgressBar(tela.progressBar, 0, 0, true);
        Erro = false;
        ErroTipo.clear();
        return false;
    }
    ExibeSQL(QLatin1String(m_regras.rastroArquivo) + arq + QStringLiteral(" *****"));
    Arquivo = arq;
    CdsGerando.Insert();
    CdsGerando.FieldByName(QStringLiteral("ARQUIVO")).SetAsString(arq);
    CdsGerando.FieldByName(QStringLiteral("TIPO_ARQUIVO")).SetAsString(Tipo);
    CdsGerando.Post();
    atualizaProgressBar(tela.progressBar, 0, 0, true);
    PortaGeracao().ProcessaMensagens();
    Erro = false;
    ErroTipo.clear();
    return true;
}

void TGeradorBase::Fecha_arq(const QString& /*Tipo*/, const QString& arquivo, int size, TDataSet& Cds)
{
    RegistraArquivo(arquivo, size, GerarXML(Cds, PathXML, arquivo, Layout(), [this] { return Cancelado(); }));
}

void TGeradorBase::RegistraArquivo(const QString& arquivo, int size, const TResultadoXML& r)
{
    if (r.Cancelado)
        return;
    if (!r.Ok) {
        AvisaFalhaXML(r);
        // The writer left no file: the remittance is incomplete until this
        // file is written, which is what an impeditive problem says.
        LOG(QStringLiteral("E"), QStringLiteral("O arquivo ") + arquivo + QStringLiteral(" não foi gravado: ") + r.Erro,
            QStringLiteral("Verifique se a pasta ") + PathXML +
                QStringLiteral(" pode ser gravada e tem espaço livre, feche o arquivo se estiver aberto em outro "
                               "programa e gere os arquivos novamente."));
    }

    if (!CdsGerando.Locate(QStringLiteral("ARQUIVO"), {arquivo}))
        return;
    CdsGerando.Edit();
    CdsGerando.FieldByName(QStringLiteral("REGISTROS")).SetAsInteger(size);
    CdsGerando.FieldByName(QStringLiteral("DATA")).SetAsDate(QDate::currentDate());
    // A size is shown only for a file that is there: a file the writer left
    // no file for must not look written.
    if (const QFileInfo escrito(r.Arquivo); r.Ok && escrito.exists())
        CdsGerando.FieldByName(QStringLiteral("TAMANHO")).SetAsString(tamanhoKb(escrito.size()));
    else
        CdsGerando.FieldByName(QStringLiteral("TAMANHO")).Clear();
    TField& status = CdsGerando.FieldByName(QStringLiteral("STATUS"));
    if (!Erro)
        status.SetAsInteger(1);
    else if (ErroTipo == QLatin1String("E"))
        status.SetAsInteger(0);
    else if (ErroTipo == QLatin1String("I"))
        status.SetAsInteger(4);
    // An empty file reads "no records" unless something stops it from going.
    if (size == 0 && ErroTipo != QLatin1String("E"))
        status.SetAsInteger(3);
    CdsGerando.Post();
    Erro = false;
}

void TGeradorBase::GeraArquivo(const QString& arq, TDataSet& tabela, const TConsultaArquivo& consulta,
                               std::span<const TColunaArquivo> colunas, const TMontaLinha& linha)
{
    if (!CRIAR_ARQ(Tipo_Arq, arq))
        return;
    PreparaTabela(tabela);
    EscreveDaConsulta(arq, tabela, consulta, colunas, linha);
}

void TGeradorBase::EscreveDaConsulta(const QString& arq, TDataSet& tabela, const TConsultaArquivo& consulta,
                                     std::span<const TColunaArquivo> colunas, const TMontaLinha& linha)
{
    // The rows are read once, front to back, as the records are made: the
    // query reads them from the database as the loop gets to them instead of
    // holding the whole result first. A loop that ends early (cancelled, or
    // failed) ends the reading with it.
    struct SobDemanda {
        TFDQuery& consulta;
        ~SobDemanda()
        {
            consulta.SetFetchOnDemand(false);
            if (consulta.FetchPending())
                consulta.Close();
        }
    } sobDemanda{qryGeral};
    qryGeral.SetFetchOnDemand(true);
    SQL(consulta.texto, consulta.filtro, consulta.params);
    qryGeral.SetFetchOnDemand(false);
    // The file is written as its records are made, so the disk works while
    // the query is still being read; a run that stops on the way leaves no
    // file (and an older one as it was).
    TEscritorXML escrita(tabela, PathXML, arq, Layout(), [this] { return Cancelado(); });
    if (!PreencheRegistros(tabela, colunas, linha, &escrita))
        return;
    RegistraArquivo(arq, tabela.RecordCount(), escrita.Conclui());
}

bool TGeradorBase::PreencheRegistros(TDataSet& tabela, std::span<const TColunaArquivo> colunas, const TMontaLinha& linha,
                                     TEscritorXML* escrita)
{
    TRegistroArquivo registro(*this, tabela, qryGeral, colunas);
    const TLinhaArquivo porLinha = linha ? linha(registro) : TLinhaArquivo();
    // The query is read once, front to back: each row's memory goes back as
    // soon as its record is made, so the rows and the records are never all
    // held at once.
    struct UmaPassada {
        TDataSet& consulta;
        ~UmaPassada() { consulta.SetForwardOnly(false); }
    } umaPassada{qryGeral};
    qryGeral.First();
    qryGeral.SetForwardOnly(true);
    for (; !qryGeral.Eof(); qryGeral.Next()) {
        if (Cancelado())
            return false;
        tabela.Append();
        registro.PreencheColunas();
        if (porLinha)
            porLinha();
        tabela.Post();
        if (escrita)
            escrita->Acompanha();
    }
    return true;
}

void TGeradorBase::SQL(const QString& T, bool FILTER, const std::map<QString, TValue>& params)
{
    qryGeral.SetFiltered(false);
    qryGeral.SetFilter({});
    ExibeSQL(T);
    PortaGeracao().ConsultaAberta(T, params);
    qryGeral.Close();
    qryGeral.SetSQL(T);
    for (const auto& [nome, valor] : params)
        qryGeral.ParamByName(nome).SetValue(valor);
    qryGeral.Open();
    if (!FILTER || Entidade.isEmpty() || Entidade.toInt() == 0)
        return;
    const QString entidade = Entidade;
    qryGeral.SetFilter([entidade](const TRecordView& linha) {
        const TValue& v = linha[QStringLiteral("EMPRESA")];
        return !v.isNull() && v.toString().trimmed() == entidade;
    });
    qryGeral.SetFiltered(true);
    qryGeral.First();
}

QString TGeradorBase::Ret(QStringView Tipo, const TValue& Valor, int Tamanho) const
{
    return ::Ret(Tipo, Valor, Tamanho);
}

void TGeradorBase::LOG(const QString& TipoErro, const QString& Problema, const QString& correcao)
{
    const QString tipo = TipoErro.left(1);
    Erro = true;
    ErroGeral = true;
    // A file's status is its worst problem, so an impeditive one is never
    // hidden by a later indicative one.
    if (ErroTipo != QLatin1String("E"))
        ErroTipo = tipo;
    if (ErroTipoGeral != QLatin1String("E"))
        ErroTipoGeral = tipo;
    if (!CdsLog.Active())
        PreparaTabela(CdsLog);
    CdsLog.Append();
    CdsLog.FieldByName(QStringLiteral("ARQUIVO")).SetAsString(Arquivo);
    CdsLog.FieldByName(QStringLiteral("TIPOERRO"))
        .SetAsString(TipoErro == QLatin1String("I") ? kIndicativo
                     : TipoErro == QLatin1String("E") ? kImpeditivo
                                                      : QString());
    CdsLog.FieldByName(QStringLiteral("PROBLEMA")).SetAsString(Problema);
    CdsLog.FieldByName(QStringLiteral("CORRECAO")).SetAsString(correcao);
    CdsLog.Post();
}

void TGeradorBase::AtribuiValorRegistro(TField& campo, const TValue& valor, int tamanho)
{
    if (AtribuiValor(campo, valor, tamanho))
        return;
    const QString texto = ::Ret(u"V", valor, tamanho);
    LOG(QStringLiteral("E"),
        QStringLiteral("O valor ") + texto + QStringLiteral(" não cabe no campo ") + campo.DisplayLabel() +
            QStringLiteral(" (máximo de ") + QString::number(campo.Size()) + QStringLiteral(" caracteres)!"),
        QStringLiteral("Verifique o valor lançado; o arquivo não pode ser enviado com o valor cortado."));
}

// ------------------------------------------------------------------- policies

void TGeradorBase::definePeriodo(const QString& codigo)
{
    TPeriodicidade::TPeriodo periodo;
    if (!m_periodicidade.Periodo(codigo, Ano, periodo))
        return;
    MesInicial = periodo.mesInicial;
    MesAtual = periodo.mesFinal;
    dtini = periodo.dtini;
    dtfim = periodo.dtfim;
    dtIniPontos = QString(dtini).replace(QLatin1Char('/'), QLatin1Char('.'));
    dtFimPontos = QString(dtfim).replace(QLatin1Char('/'), QLatin1Char('.'));
}

std::vector<TEtapaGeracao> TGeradorBase::EtapasDoCodigo(const QString& codigo)
{
    std::vector<TEtapaGeracao> etapas;
    const int n = codigo.toInt();
    bool mudaTipo = false;
    for (const TGrupoPlano& grupo : Grupos()) {
        if (grupo.codigos.Contem(n))
            for (const TArquivoPlano& a : grupo.arquivos) {
                TEtapaGeracao etapa;
                etapa.metodo = QString::fromLatin1(a.metodo);
                etapa.arquivo = arquivoDa(a);
                etapa.mudaTipoAntes = std::exchange(mudaTipo, false);
                if (a.construtor)
                    etapa.construtor = [this, &a] { (this->*a.construtor)(a); };
                etapas.push_back(std::move(etapa));
            }
        // The label changes after the group whether or not this code ran it.
        mudaTipo = mudaTipo || grupo.mudaTipo;
    }
    return etapas;
}

QString TGeradorBase::arquivoDa(const TArquivoPlano& etapa) const
{
    const TTabelaLayout* layout = LayoutDaTabela(Tabelas(), etapa.tabela);
    if (!layout || !layout->file)
        throw EProgrammingError(QStringLiteral("Plan row %1 has no file in the layout").arg(QLatin1String(etapa.metodo)));
    return QString::fromLatin1(layout->file);
}

TClientDataSet& TGeradorBase::tabelaDa(const TArquivoPlano& etapa)
{
    TClientDataSet* tabela = TabelaRegistros(QLatin1String(etapa.tabela));
    if (!tabela)
        throw EProgrammingError(QStringLiteral("Plan row %1 has no record table").arg(QLatin1String(etapa.metodo)));
    return *tabela;
}

void TGeradorBase::geraArquivo(const TArquivoPlano& etapa, const TConsultaArquivo& consulta, const TMontaLinha& linha)
{
    GeraArquivo(arquivoDa(etapa), tabelaDa(etapa), consulta, etapa.colunas, linha);
}

// ------------------------------------------------------------------ the run

void TGeradorBase::Para(const QString& mensagem, TMsgDlgType tipo)
{
    MostraMensagem(mensagem, tipo, mbOK);
    Parar = true;
}

bool TGeradorBase::RemessaDoLeiaute()
{
    if (m_periodicidade.CodigoValido(FMes) || !m_regras.codigoDesconhecidoPara)
        return true;
    Para(QStringLiteral("error"), TMsgDlgType::mtInformation);
    return false;
}

void TGeradorBase::GravaParametros()
{
    TIniFile ini(RetornaCaminho(QStringLiteral("D")) + QStringLiteral("MIRVAPARAM.INI"));
    ini.WriteString(QStringLiteral("KIRVA"), QStringLiteral("CAMINHO"), Caminho);
    // The entity by its number, not its place in the window's list: a list that
    // changes between runs must never select another entity.
    ini.WriteString(QStringLiteral("KIRVA"), QStringLiteral("UNIDADE"), Entidade);
}

void TGeradorBase::arquivoIndisponivel(const QString& arquivo)
{
    // A file this build cannot write yet is chosen: the remittance would be
    // incomplete, so the run must not end with the success message.
    if (!CRIAR_ARQ(Tipo_Arq, arquivo))
        return;
    LOG(QStringLiteral("E"),
        QStringLiteral("O arquivo ") + arquivo + QStringLiteral(" não foi gerado: esta versão do módulo ainda não gera este arquivo."),
        QStringLiteral("Gere este arquivo com uma versão do módulo que o produza."));
    arquivoNaoGerado(arquivo);
}

void TGeradorBase::arquivoNaoGerado(const QString& arquivo)
{
    if (CdsGerando.Locate(QStringLiteral("ARQUIVO"), {arquivo})) {
        CdsGerando.Edit();
        CdsGerando.FieldByName(QStringLiteral("REGISTROS")).SetAsInteger(0);
        CdsGerando.FieldByName(QStringLiteral("STATUS")).SetAsInteger(0);
        CdsGerando.FieldByName(QStringLiteral("TAMANHO")).Clear();
        CdsGerando.Post();
    }
    Erro = false;
}

void TGeradorBase::pulaArquivo()
{
    atualizaProgressBar(tela.progressBar, 0, 0, true);
    Erro = false;
    ErroTipo.clear();
}

void TGeradorBase::Gerar()
{
    if (!ArquivosSelecionados)
        throw EProgrammingError(QStringLiteral("Gerar before CriaArquivosSelecionados"));

    atualizaProgressBar(tela.progressBar, 0, 0, false);
    Parar = false;
    cancelar = false;
    BaseDados::CancelaGeracao = false;
    FArquivoLog.clear();
    FArquivosEscolhidos = 0;
    // The database may have changed its tables since the last run.
    m_tabelasComDB.clear();
    // A log left by an earlier run must not be printed as this run's.
    ApagaLogMirva();

    if (!RemessaDoLeiaute())
        return;
    const std::vector<TEtapaGeracao> etapas = EtapasDoCodigo(FMes);
    atualizaProgressBar(tela.progressBar, -99, int(etapas.size()), false);
    if (FMes != QLatin1String("00"))
        definePeriodo(FMes);

    try {
        GravaParametros();
    } catch (const EIniFileException& e) {
        // The run does not depend on remembering the window's choices; the
        // earlier settings file stays as it was.
        MostraMensagem(QStringLiteral("Não foi possível gravar as opções da geração: ") + e.Message(),
                       TMsgDlgType::mtWarning, mbOK);
    }

    if (CdsLog.Active())
        CdsLog.EmptyDataSet();
    Erro = false;
    ErroGeral = false;
    ErroTipoGeral.clear();
    Arquivo.clear();

    // From here on, however the run ends, its log is saved with what it found:
    // a run that fails on the way must not leave the user without it.
    try {
        if (!VerificacoesIniciais()) {
            // A stop before the files has nothing to log: a module that ran
            // before must not leave an empty log file as this run's.
            if (CdsLog.Active() && CdsLog.RecordCount() > 0)
                GravaLog();
            return;
        }
        if (!GeraArquivos(etapas)) {
            GravaLog();
            return;
        }
    } catch (const std::exception& e) {
        GravaLogInterrompido(&e);
        // Memory refused is told with the file it stopped at: the handler
        // that shows it does not know the run.
        if (FaltaDeMemoria(e) && !dynamic_cast<const EMemoriaInsuficiente*>(&e))
            throw EMemoriaInsuficiente(
                (Arquivo.isEmpty() ? QStringLiteral("Memória insuficiente: a geração foi interrompida.")
                                   : QStringLiteral("Memória insuficiente para gravar o arquivo ") + Arquivo +
                                         QStringLiteral(": a geração foi interrompida.")) +
                QLatin1Char('\r') + kCorrecaoSemMemoria);
        throw;
    } catch (...) {
        GravaLogInterrompido(nullptr);
        throw;
    }

    if (Cancelado()) {
        // No closing box, but the problems found so far are kept, and the
        // window says how far the run got, so that a partial folder is never
        // taken for a remittance.
        GravaLogCancelado();
        PortaGeracao().MostraSituacao(SituacaoCancelada(ArquivosGravados(), FArquivosEscolhidos, PathXML));
    } else {
        GravaLog();
        if (!ErroGeral) {
            MostraMensagem(QStringLiteral("Arquivos gerados com sucesso!"), TMsgDlgType::mtInformation, mbOK);
        } else {
            MostraMensagem(ErroTipoGeral == QLatin1String("I") ? QStringLiteral("Arquivos gerados com erros Indicativos!")
                                                               : QStringLiteral("Arquivos gerados com erros Impeditivos!"),
                           TMsgDlgType::mtWarning, mbOK);
            PortaGeracao().ImprimeRelatorio(TRelatorioGeracao::LogErros, CdsLog);
        }
    }
    EncerraArquivos();
}

namespace {
// The levels of `pasta` that do not exist yet, the deepest first.
QStringList niveisAusentes(const QString& pasta)
{
    QStringList ausentes;
    for (QString nivel = QDir::cleanPath(pasta); !nivel.isEmpty() && !QFileInfo::exists(nivel);) {
        ausentes << nivel;
        const QString acima = QFileInfo(nivel).path();
        if (acima == nivel)
            break;
        nivel = acima;
    }
    return ausentes;
}

// The folders a run made, removed at its end when it left nothing in them: a
// run that writes no file leaves no empty remittance folder behind.
struct TPastasDaGeracao {
    QStringList criadas;
    ~TPastasDaGeracao()
    {
        for (const QString& pasta : criadas)
            if (!QDir().rmdir(pasta)) // only an empty folder goes
                break;
    }
};
} // namespace

bool TGeradorBase::GeraArquivos(const std::vector<TEtapaGeracao>& etapas)
{
    Pasta = m_periodicidade.Pasta(FMes, Ano, Platform::LocalSeparator());
    defineCaminhoCSV(Pasta);
    // Declared before the lock, so that the lock (beside the folder) is
    // released before the folders are looked at.
    TPastasDaGeracao pastas{niveisAusentes(PathXML)};
    // Two runs into one folder would mix their files: the folder is held for
    // the length of the run.
    TTravaPasta trava(PathXML);
    try {
        CriaPasta();
        if (QString mensagem; !trava.Trava(mensagem))
            throw EParadaGeracao(mensagem, TMsgDlgType::mtWarning);
        // Partial files of a run ended by force, where the file system has
        // no files without a name; with the folder held, none is being written.
        Platform::RemoveParciaisOcultos(PathXML);
        Tipo_Arq = m_periodicidade.TipoArquivoCatalogo(FMes);
        FArquivosEscolhidos = ArquivosEscolhidos(etapas);
        IniciaArquivos();
        PreparaTabela(CdsGerando);

        for (const TEtapaGeracao& etapa : etapas) {
            if (Cancelado())
                break;
            if (etapa.mudaTipoAntes)
                Tipo_Arq = m_periodicidade.TipoArquivoDemais(FMes);
            Arquivo.clear();
            if (!etapa.construtor) {
                if (ArquivoSelecionado(etapa.arquivo))
                    arquivoIndisponivel(etapa.arquivo);
                else
                    pulaArquivo();
                continue;
            }
            try {
                etapa.construtor();
            } catch (const EConvertError& e) {
                // A value the file cannot carry fails that file alone.
                if (Arquivo.isEmpty())
                    throw;
                arquivoComValorInvalido(e);
            }
        }
    } catch (const EParadaGeracao& parada) {
        EncerraArquivos();
        Para(parada.Mensagem(), parada.Tipo());
        return false;
    }
    return true;
}

void TGeradorBase::arquivoComValorInvalido(const EConvertError& e)
{
    // No file, not even an older one of the same name: the folder must not
    // offer a previous run's file as this run's.
    QFile::remove(PathXML + Arquivo);
    // The record last: a long one is what the log's column cuts.
    QString problema = QStringLiteral("O arquivo ") + Arquivo + QStringLiteral(" não foi gravado: ");
    if (const auto* coluna = dynamic_cast<const EValorColuna*>(&e)) {
        problema += QStringLiteral("o valor ") + coluna->Valor() + QStringLiteral(" do campo ") + coluna->Coluna() +
                    QStringLiteral(" está fora da faixa permitida");
        if (coluna->Linha() > 0)
            problema += QStringLiteral(" (registro ") + QString::number(coluna->Linha()) +
                        (coluna->Identificacao().isEmpty() ? QString() : QStringLiteral(": ") + coluna->Identificacao()) +
                        QLatin1Char(')');
        else if (!coluna->Identificacao().isEmpty())
            problema += QStringLiteral(" (registro ") + coluna->Identificacao() + QLatin1Char(')');
        problema += QLatin1Char('!');
    } else {
        problema += e.Message();
    }
    LOG(QStringLiteral("E"), problema,
        QStringLiteral("Verifique o valor lançado no registro indicado, corrija-o e gere os arquivos novamente."));
    arquivoNaoGerado(Arquivo);
}

void TGeradorBase::GravaLogInterrompido(const std::exception* e) noexcept
{
    // Whatever goes wrong here must not hide the error that ended the run.
    try {
        QString motivo;
        QString correcao = QStringLiteral("Corrija o problema informado e gere os arquivos novamente.");
        if (const auto* banco = dynamic_cast<const EDatabaseError*>(e)) {
            // What the database lacks, or that it takes no writes, in the
            // user's words; the engine's text as the detail.
            const TFalhaBanco falha = ClassificaFalhaBanco(*banco);
            if (falha.Conhecida()) {
                motivo = CausaFalhaBanco(falha, *banco);
                correcao = CorrecaoFalhaBanco(falha, false);
            } else {
                motivo = banco->Message();
            }
        } else if (const auto* conversao = dynamic_cast<const EConvertError*>(e)) {
            motivo = conversao->Message();
        } else if (e && FaltaDeMemoria(*e)) {
            motivo = Arquivo.isEmpty() ? QStringLiteral("memória insuficiente.")
                                       : QStringLiteral("memória insuficiente para gravar o arquivo.");
            correcao = kCorrecaoSemMemoria;
        } else if (e && !dynamic_cast<const EAbort*>(e)) {
            motivo = QString::fromUtf8(e->what());
        }
        LOG(QStringLiteral("E"),
            QStringLiteral("A geração foi interrompida") +
                (Arquivo.isEmpty() ? QString() : QStringLiteral(" no arquivo ") + Arquivo) +
                (motivo.isEmpty() ? QStringLiteral("!") : QStringLiteral(": ") + motivo),
            correcao);
        GravaLog();
    } catch (...) {
    }
}

void TGeradorBase::GravaLogCancelado() noexcept
{
    // A cancel may come from a signal on the program's way out: whatever goes
    // wrong with the log must not keep the run from returning.
    try {
        GravaLog();
    } catch (...) {
    }
}

int TGeradorBase::ArquivosEscolhidos(const std::vector<TEtapaGeracao>& etapas) const
{
    QSet<QString> escolhidos;
    for (const TEtapaGeracao& etapa : etapas)
        if (ArquivoSelecionado(etapa.arquivo))
            escolhidos.insert(etapa.arquivo.toUpper());
    return int(escolhidos.size());
}

int TGeradorBase::ArquivosGravados() const
{
    // A file is in the folder exactly when its status row has a size.
    if (!CdsGerando.Active())
        return 0;
    const int tamanho = CdsGerando.FieldIndex(QStringLiteral("TAMANHO"));
    int gravados = 0;
    for (int r = 0; r < CdsGerando.RecordCount(); ++r)
        if (!CdsGerando.RowValues(r)[size_t(tamanho)].isNull())
            ++gravados;
    return gravados;
}

QString CausaFalhaBanco(const TFalhaBanco& falha, const EDatabaseError& erro)
{
    QString texto = falha.Texto();
    if (texto.isEmpty())
        return {};
    texto[0] = texto[0].toLower();
    return texto + QStringLiteral(" Detalhe: ") + TextoDoMotorEmUmaLinha(erro.Message());
}

QString CorrecaoFalhaBanco(const TFalhaBanco& falha, bool umArquivo)
{
    const char* providencia = nullptr;
    switch (falha.tipo) {
    case TFalhaBanco::Tipo::TabelaAusente:
    case TFalhaBanco::Tipo::ColunaAusente:
    case TFalhaBanco::Tipo::ProcedimentoAusente:
        providencia = "Atualize a estrutura da base de dados (Módulo Principal, menu Utilitarios, Atualização da Base "
                      "de Dados)";
        break;
    case TFalhaBanco::Tipo::SomenteLeitura:
        providencia = "Peça ao responsável pelo banco de dados que o libere para gravação";
        break;
    case TFalhaBanco::Tipo::Conflito: providencia = "Aguarde que o outro usuário termine a alteração"; break;
    case TFalhaBanco::Tipo::SemMemoria:
        // The engine's memory is this computer's, or the server's.
        providencia = "Feche outros programas para liberar memória neste computador e, se o banco de dados estiver em "
                      "um servidor, peça ao seu responsável que verifique a memória do servidor";
        break;
    case TFalhaBanco::Tipo::SemEspaco:
        providencia = "Libere espaço no disco do banco de dados e na sua pasta de arquivos temporários (ou peça ao "
                      "responsável pelo servidor que o faça, ou que aumente o tamanho máximo de arquivo permitido)";
        break;
    case TFalhaBanco::Tipo::ConexaoPerdida:
        providencia = "Verifique a conexão de rede com o servidor do banco de dados e se ele está em funcionamento";
        break;
    case TFalhaBanco::Tipo::Outra: return {};
    }
    return QString::fromUtf8(providencia) +
        (umArquivo ? QStringLiteral(" e gere o arquivo novamente.") : QStringLiteral(" e gere os arquivos novamente."));
}

QString SituacaoCancelada(int gravados, int escolhidos, const QString& pasta)
{
    return QStringLiteral("Geração cancelada: %1 de %2 arquivos gravados em %3")
        .arg(QString::number(gravados), QString::number(escolhidos), pasta);
}

void TGeradorBase::GravaLog()
{
    const QString arquivoLog = CaminhoLogMirva();
    try {
        SalvaLogMirva(CdsLog, arquivoLog);
        if (CdsLog.Active())
            FArquivoLog = arquivoLog;
    } catch (const EDatabaseError& e) {
        MostraMensagem(QStringLiteral("Não foi possível gravar o log de erros ") + arquivoLog + QStringLiteral(": ") +
                           e.Message(),
                       TMsgDlgType::mtWarning, mbOK);
    }
}
