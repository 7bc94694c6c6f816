/*
 * Finds where the suite's settings file and its folders lie. RetornaCaminhoIni chooses the
 * executable's folder or, when the shared settings turn on TERMINAL_SERVICES, a per-user copy of
 * the settings file under APPDATA. RetornaCaminho reads section VELD of that file into
 * FolderSettings and has FolderResolver turn a folder code into a path, using Local when Servidor
 * is empty and Remote otherwise, then rejects any folder that is not absolute. PathContext carries
 * the executable's folder, separator, environment and folder maker, so tests can pass their own.
 * Two function-local registries hold a database-filter provider and an exception-handler installer
 * that other code registers.
 */
#include "TrataErros.h"

#include "Exceptions.h"
#include "IniFile.h"
#include "Platform.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
// kRoot is also the install-root marker that RaizInstalacao searches for and PastaIniUsuario ends
// its folder with.
const QString kSection = QStringLiteral("VELD");
const QString kRoot = QStringLiteral("VELD_8");

// A function-local static is constructed on first use, so a registration made during another
// file's static initialization still finds it ready.
std::function<QString(const QString&, const QString&)>& FiltroDBProvider()
{
    static std::function<QString(const QString&, const QString&)> provider;
    return provider;
}

std::function<void()>& ExceptionHandlerInstaller()
{
    static std::function<void()> installer;
    return installer;
}

bool IsSwitchOn(const TIniFile& ini, const QString& key)
{
    // A missing key defaults to "N", and only a trimmed value of exactly "S" counts as on: "s" or
    // "Sim" is off.
    return ini.ReadString(kSection, key, QStringLiteral("N")).trimmed() == QLatin1String("S");
}

// The text after the last path or drive delimiter that starts with '.', dot included.
QString FileExtension(const QString& path)
{
    // The delimiter check keeps a dot in a folder name from counting: in "C:\a.b\file" the dot (3)
    // lies before the backslash (5), so the answer is empty, while "VELDFOTOS.FDB" gives ".FDB".
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype delimiter = std::max({path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')),
                                          path.lastIndexOf(QLatin1Char(':'))});
    return dot > delimiter ? path.mid(dot) : QString();
}

QString WithTrailing(const QString& path, QChar separator)
{
    // An empty path comes back as the separator alone.
    return path.endsWith(separator) ? path : path + separator;
}

int ToInteger(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

// The keys of section VELD that locate the suite's folders, with the defaults
// that only the folder routine applies.
struct FolderSettings {
    QString ano;
    QString servidor;
    QString servidorFotos;
    QString servidorDavadi;
    QString caminhoBaseDados;
    QString caminhoBaseFotos;
    QString diretorioServidor;
    QString caminhoBaseDadosDavadi;
    QString diretorioServidorDavadi;
    QString diretorioServidorFotos;
    // Whether the table-definition and photo folders have keys of their own
    // or fall back to Diretorio_Servidor.
    bool davadiProprio = false;
    bool fotosProprio = false;
    QChar serverSeparator;

    explicit FolderSettings(const TIniFile& ini)
    {
        auto read = [&ini](const char* key, const QString& def = QString()) {
            return ini.ReadString(kSection, QString::fromLatin1(key), def);
        };
        ano = read("Ano");
        servidor = read("Servidor");
        servidorFotos = read("ServidorFOTOS");
        servidorDavadi = read("ServidorDAVADI");
        caminhoBaseDados = read("Caminho_Base_Dados");
        caminhoBaseFotos = read("Caminho_Base_Fotos");
        diretorioServidor = read("Diretorio_Servidor");
        caminhoBaseDadosDavadi = read("Caminho_Base_Dados_DAVADI");
        diretorioServidorDavadi = read("Diretorio_Servidor_DAVADI");
        diretorioServidorFotos = read("Diretorio_Servidor_FOTOS");
        // Only the exact text "LINUX" selects '/'; anything else, lower case included, selects
        // '\'.
        serverSeparator = read("SO_Servidor", QStringLiteral("WINDOWS")) == QLatin1String("LINUX") ? QLatin1Char('/')
                                                                                                 : QLatin1Char('\\');
        if (servidorDavadi.isEmpty())
            servidorDavadi = servidor;
        if (caminhoBaseDadosDavadi.isEmpty())
            caminhoBaseDadosDavadi = RaizInstalacao(caminhoBaseDados);
        // A key that holds only spaces counts as unset and is replaced by Diretorio_Servidor.
        davadiProprio = !diretorioServidorDavadi.trimmed().isEmpty();
        if (!davadiProprio)
            diretorioServidorDavadi = diretorioServidor;
        fotosProprio = !diretorioServidorFotos.trimmed().isEmpty();
        if (!fotosProprio)
            diretorioServidorFotos = diretorioServidor;
    }
};

class FolderResolver {
public:
    // The resolver keeps references to `settings` and `context`, so both must outlive it; `code`
    // is expected in upper case, as RetornaCaminho passes it. L joins folder paths, S joins
    // database paths.
    FolderResolver(QString code, const FolderSettings& settings, const PathContext& context)
        : c(std::move(code)), s(settings), ctx(context), L(context.localSeparator), S(settings.serverSeparator)
    {
    }

    // The order of tests matters: exact codes such as "D" and "DF" come before the prefixes "DA"
    // and "DS". Example: Servidor "srv", Caminho_Base_Dados "/dados/", Ano "2024", S '/', code "B"
    // gives "srv:/dados/ARQ2024/".
    QString Remote() const
    {
        const QString db = s.servidor + QLatin1Char(':') + s.caminhoBaseDados;
        const QString yearDir = s.diretorioServidor + Arq(s.ano) + L;
        if (c == u"D"_s)
            return yearDir;
        if (c == u"DF"_s)
            return s.diretorioServidorFotos + u"FOTOS"_s + L;
        if (c == u"B"_s)
            return db + Arq(s.ano) + S;
        if (c == u"BF"_s)
            return s.servidorFotos + QLatin1Char(':') + PhotoDatabase();
        if (c.startsWith(u"DA"_s))
            return s.diretorioServidor + Arq(YearFromCode(-1)) + L;
        if (c.startsWith(u"DS"_s))
            return s.diretorioServidor + Arq(YearFromCode(+1)) + L;
        if (c.startsWith(u"BA"_s))
            return db + Arq(YearFromCode(-1)) + S;
        if (c.startsWith(u"BP"_s) || c.startsWith(u"BS"_s))
            return db + Arq(YearFromCode(+1)) + S;
        // "B2A" to "B5A" here; Local stops at "B4A", so a local "B5A" falls through to the DAVADI
        // folder.
        if (const int back = YearsBack(5); back > 0)
            return db + Arq(Year(-back)) + S;
        if (c == u"TD"_s)
            return Created(WithTrailing(RaizInstalacao(s.diretorioServidorDavadi), L) + u"DAVADI"_s + L);
        if (c == u"TB"_s)
            return s.servidorDavadi + QLatin1Char(':') + WithTrailing(s.caminhoBaseDadosDavadi, S) + u"DAVADI"_s + S;
        if (c == u"BK"_s)
            return s.caminhoBaseDados + Arq(s.ano) + S;
        if (c == u"BKF"_s)
            return PhotoDatabase();
        if (c == u"BKA"_s)
            return s.caminhoBaseDados + Arq(Year(-1)) + S;
        if (c == u"BKT"_s)
            return s.caminhoBaseDados + Arq(s.ano) + S + u"TEMP"_s + S;
        if (c == u"BKAD"_s)
            return Created(yearDir + u"BCK"_s + L);
        if (c == u"BKAB"_s) {
            // The backup folder is created under the shared year folder, but the path answered
            // lies under Caminho_Base_Dados.
            Created(yearDir + u"BCK"_s + L);
            return s.caminhoBaseDados + Arq(s.ano) + L + u"BCK"_s + L;
        }
        if (c == u"AP"_s)
            return s.diretorioServidor;
        if (c == u"TPD"_s)
            return Created(yearDir + u"TEMP"_s + L);
        if (c == u"TPB"_s) {
            Created(yearDir + u"TEMP"_s + L);
            return s.caminhoBaseDados + Arq(s.ano) + L + u"TEMP"_s + L;
        }
        if (c == u"DE"_s)
            return Created(yearDir + u"EXPORTA"_s + L);
        if (c == u"DI"_s)
            return Created(yearDir + u"IMPORTA"_s + L);
        if (c == u"RTM"_s)
            return Created(s.diretorioServidor + u"RTM"_s + L);
        if (c == u"EXE"_s)
            return WithTrailing(RaizInstalacao(s.diretorioServidor), L);
        // An unknown code answers the empty text, which RetornaCaminho returns without the
        // absolute-path check.
        return {};
    }

    // The VELD.INI key that the folder of Remote() comes from, so that a bad
    // value is reported under the key the user has to correct.
    QString ChaveRemota() const
    {
        if (c == u"DF"_s)
            return s.fotosProprio ? u"Diretorio_Servidor_FOTOS"_s : u"Diretorio_Servidor"_s;
        if (c == u"TD"_s)
            return s.davadiProprio ? u"Diretorio_Servidor_DAVADI"_s : u"Diretorio_Servidor"_s;
        if (c == u"BKF"_s)
            return u"Caminho_Base_Fotos"_s;
        if (c == u"BK"_s || c == u"BKA"_s || c == u"BKT"_s || c == u"BKAB"_s || c == u"TPB"_s)
            return u"Caminho_Base_Dados"_s;
        return u"Diretorio_Servidor"_s;
    }

    // Data and database share one folder; every answer uses the server's separator.
    QString Local() const
    {
        // Example: Caminho_Base_Dados "C:\VELD_8\DADOS\", Ano "2024", code "D" gives
        // "C:\VELD_8\DADOS\ARQ2024\".
        const QString yearDir = s.caminhoBaseDados + Arq(s.ano) + S;
        if (c == u"B"_s || c == u"D"_s || c == u"BK"_s)
            return yearDir;
        if (c.startsWith(u"BA"_s) || c.startsWith(u"DA"_s))
            return s.caminhoBaseDados + Arq(YearFromCode(-1)) + S;
        if (const int back = YearsBack(4); back > 0)
            return s.caminhoBaseDados + Arq(Year(-back)) + S;
        if (c == u"AP"_s)
            return s.caminhoBaseDados;
        if (c == u"BKAD"_s || c == u"BKAB"_s)
            return Created(yearDir + u"BCK"_s + S);
        if (c == u"TPB"_s || c == u"TPD"_s)
            return Created(yearDir + u"TEMP"_s + S);
        if (c == u"DE"_s)
            return Created(yearDir + u"EXPORTA"_s + S);
        if (c == u"DI"_s)
            return Created(yearDir + u"IMPORTA"_s + S);
        if (c == u"RTM"_s)
            return Created(s.caminhoBaseDados + u"RTM"_s + S);
        if (c == u"EXE"_s)
            return WithTrailing(RaizInstalacao(s.caminhoBaseDados), S);
        // Every code without a local case ("DS", "TD", "BF" or an unknown one) gets the
        // table-definition folder: for the example above, "C:\VELD_8\DAVADI\".
        return WithTrailing(RaizInstalacao(s.caminhoBaseDados), S) + u"DAVADI"_s + S;
    }

private:
    static QString Arq(const QString& year) { return u"ARQ"_s + year; }

    QString Year(int offset) const { return QString::number(ToInteger(s.ano) + offset); }

    // "DA2" is two years back, "DA" one; `direction` is -1 for past years, +1 for later ones.
    QString YearFromCode(int direction) const
    {
        const QString rest = c.mid(2);
        // "DA" alone means one year; "DAX" throws EConvertError. With Ano "2024" and direction -1,
        // "DA2" gives "2022".
        const int n = rest.isEmpty() ? 1 : ToInteger(rest);
        return QString::number(ToInteger(s.ano) + direction * n);
    }

    // "B2A".."B<max>A" (anything after those three characters is ignored): the
    // number of years back, 0 for any other code.
    int YearsBack(int max) const
    {
        // With Ano "2024", "B3A" returns 3 and the caller builds "ARQ2021"; "B1A" and "B6A" return
        // 0.
        for (int back = 2; back <= max; ++back)
            if (c.startsWith(QStringLiteral("B%1A").arg(back)))
                return back;
        return 0;
    }

    // The photo database: the file itself when the setting names one, else the
    // standard file in its folder.
    QString PhotoDatabase() const
    {
        // The extension is compared after trimming and upper-casing, so ".fdb" also names the file
        // itself.
        if (FileExtension(s.caminhoBaseFotos).trimmed().toUpper() == u".FDB"_s)
            return s.caminhoBaseFotos;
        return s.caminhoBaseFotos + u"FOTOS"_s + S + u"VELDFOTOS.FDB"_s;
    }

    // Resolving these codes creates their folders as a side effect; a failure throws EInOutError
    // naming the folder.
    QString Created(const QString& folder) const
    {
        if (!ctx.forceDirectories(folder))
            throw EInOutError(QStringLiteral("Não é possível criar o diretório: ") + folder);
        return folder;
    }

    const QString c;
    const FolderSettings& s;
    const PathContext& ctx;
    const QChar L;
    const QChar S;
};
} // namespace

PathContext PathContext::FromPlatform()
{
    return PathContext{Platform::ExecutableDir(), Platform::LocalSeparator(), &Platform::EnvironmentVariable,
                       &ForceDirectories};
}

bool ForceDirectories(const QString& folder)
{
    // A blank folder fails without touching the disk; an existing folder succeeds without mkpath.
    if (folder.trimmed().isEmpty())
        return false;
    return QFileInfo(folder).isDir() || QDir().mkpath(folder);
}

QString PastaIniUsuario(const QString& appData, const QString& exeDir, QChar localSeparator, bool clientFolder)
{
    if (appData.trimmed().isEmpty())
        return {};
    // The separator follows APPDATA's own style: '/' when it holds any forward slash.
    const QChar sep = appData.contains(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('\\');
    QString folder = appData + sep + u"Tavernel"_s + sep;
    if (clientFolder) {
        QString path = exeDir;
        // Spaces become underscores and the third part from the end is the client:
        // "C:\Clientes\Acme Lda\VELD_8\" splits into "C:", "Clientes", "Acme_Lda", "VELD_8" and an
        // empty part left by the trailing separator, so the client is "Acme_Lda".
        const QStringList parts = path.replace(QLatin1Char(' '), QLatin1Char('_')).trimmed().split(localSeparator);
        if (parts.size() > 2) {
            const QString client = parts[parts.size() - 3].trimmed();
            if (!client.isEmpty())
                folder += client + sep;
        }
    }
    return folder + kRoot + sep;
}

QString RetornaCaminhoIni(const QString& fileName, bool forceCopy)
{
    return RetornaCaminhoIni(fileName, forceCopy, PathContext::FromPlatform());
}

QString RetornaCaminhoIni(const QString& fileName, bool forceCopy, const PathContext& context)
{
    // The server program, by its lower-case executable name, does not install the handler.
    if (RetornaNomeExe().trimmed() != Settings::ServerProgramExeName().toLower())
        AtivaTratamentoExcecoes();

    const QString exeDir = context.exeDir;
    const QStringList names{fileName};
    const TIniFile shared(FindIniFile(exeDir));
    if (!IsSwitchOn(shared, QStringLiteral("TERMINAL_SERVICES")))
        return exeDir;

    const bool clientFolder =
        IsSwitchOn(shared, QStringLiteral("TERMINAL_SERVICES_INSTALL_TAVERNEL_CIDADE_VELD_EXES")) ||
        context.environment(QStringLiteral("USERDOMAIN")).trimmed().toUpper() == Settings::MakerWindowsDomain().toUpper();
    const QString userDir = PastaIniUsuario(context.environment(QStringLiteral("APPDATA")), exeDir,
                                            context.localSeparator, clientFolder);
    // Without a private folder there is nothing to copy to: a relative empty
    // folder would name whatever the current directory happens to be.
    if (userDir.isEmpty())
        return exeDir;

    const std::optional<QString> copy = LocateFile(userDir, names);
    // The shared file is copied only when the user has no copy or `forceCopy` asks for it.
    if (!copy || forceCopy) {
        const std::optional<QString> source = LocateFile(exeDir, names);
        if (!source || !context.forceDirectories(userDir))
            return exeDir;
        // QFile::copy does not overwrite an existing file, so the old copy goes first.
        if (copy)
            QFile::remove(*copy);
        if (!QFile::copy(*source, userDir + fileName))
            return exeDir;
    }
    // The copy is looked for again, so a copy that did not land answers the executable's folder.
    return LocateFile(userDir, names) ? userDir : exeDir;
}

QString RetornaCaminho(const QString& code)
{
    return RetornaCaminho(code, PathContext::FromPlatform());
}

QString RetornaCaminho(const QString& code, const PathContext& context)
{
    const TIniFile ini(FindIniFile(RetornaCaminhoIni(QStringLiteral("VELD.INI"), false, context)));
    const FolderSettings settings(ini);
    const FolderResolver resolver(code.toUpper(), settings, context);
    // An empty Servidor means every folder and database lies on this machine.
    const bool local = settings.servidor.isEmpty();
    const QString path = local ? resolver.Local() : resolver.Remote();
    // A folder without its setting would be relative to whatever the current
    // folder is: files would land, or be looked for, in the wrong place.
    // "host/port:path" is a database on a server, not a folder of ours.
    const bool database = !local && path.indexOf(QLatin1Char(':')) > 1;
    if (!path.isEmpty() && !database && !CaminhoAbsoluto(path))
        throw EInOutError(QStringLiteral("A pasta \"%1\" não é um caminho completo: defina a chave %2 da seção [VELD] "
                                         "do arquivo %3.")
                              .arg(path, local ? QStringLiteral("Caminho_Base_Dados") : resolver.ChaveRemota(),
                                   ini.FileName()));
    return path;
}

TChaveAno LeChaveAno()
{
    // The overload without a context also installs the exception handler through
    // RetornaCaminhoIni.
    const TIniFile ini(FindIniFile(RetornaCaminhoIni(QStringLiteral("VELD.INI"))));
    return {ini.FileName(), ini.ReadString(kSection, QStringLiteral("Ano"), QString())};
}

bool CaminhoAbsoluto(const QString& path)
{
    // "C:x" and "C:" depend on that drive's current folder, so they are not absolute.
    if (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')))
        return true;
    return path.size() >= 3 && path[0].isLetter() && path[1] == QLatin1Char(':') &&
           (path[2] == QLatin1Char('\\') || path[2] == QLatin1Char('/'));
}

QString RaizInstalacao(const QString& path)
{
    // The search ignores case, but the marker is written back in upper case: "c:\veld_8\dados"
    // gives "c:\VELD_8".
    const qsizetype at = path.indexOf(kRoot, 0, Qt::CaseInsensitive);
    return at < 0 ? path : path.left(at) + kRoot;
}

QString RetornaNomeExe()
{
    return RetornaNomeExe(Platform::ExecutablePath());
}

QString RetornaNomeExe(const QString& exePath)
{
    // Without a delimiter lastIndexOf gives -1, so mid starts at 0 and the whole path is the name;
    // "C:\VELD_8\Veld.EXE" gives "veld".
    const qsizetype delimiter = std::max(exePath.lastIndexOf(QLatin1Char('\\')), exePath.lastIndexOf(QLatin1Char('/')));
    QString name = exePath.mid(delimiter + 1).toLower();
    const QString extension = FileExtension(name);
    if (!extension.isEmpty())
        name.remove(extension);
    return name.trimmed();
}

QString RetornaVariavelAmbiente(const QString& name)
{
    return Platform::EnvironmentVariable(name);
}

QString RetornaFiltroDB(const QString& alias, const QString& connective)
{
    const auto& provider = FiltroDBProvider();
    // Until a provider is registered the filter is the empty text.
    return provider ? provider(alias, connective) : QString();
}

void SetFiltroDBProvider(std::function<QString(const QString&, const QString&)> provider)
{
    FiltroDBProvider() = std::move(provider);
}

void AtivaTratamentoExcecoes()
{
    // Without a registered installer nothing is installed.
    if (const auto& installer = ExceptionHandlerInstaller())
        installer();
}

void SetTratamentoExcecoesInstaller(std::function<void()> installer)
{
    ExceptionHandlerInstaller() = std::move(installer);
}
