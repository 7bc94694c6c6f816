#include "MirvaApplication.h"

#include "Exceptions.h"
#include "UiPort.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QTreeView>

namespace {
// Qt 6 took the file types of its file dialogs ("Folder", "Drive") out of the
// dialog's own context; catalogues that still translate them only there
// (Debian's among them) left the type column in English.
class TTraducaoQt : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        QString texto = QTranslator::translate(context, sourceText, disambiguation, n);
        if (texto.isEmpty() && qstrcmp(context, "QAbstractFileIconProvider") == 0)
            texto = QTranslator::translate("QFileDialog", sourceText, disambiguation, n);
        return texto;
    }
};

// A file dialog's list writes sizes and dates in the system's locale, not in
// the program's; this shows them as the rest of the program does.
class TListaArquivosPortugues : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* arquivos = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && arquivos && index.isValid()) {
            const QModelIndex origem = mapToSource(index);
            if (index.column() == 1 && !arquivos->isDir(origem))
                return QLocale().formattedDataSize(arquivos->size(origem));
            if (index.column() == 3)
                return QLocale().toString(arquivos->lastModified(origem), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Gives every file dialog of Qt's own (not the desktop's) that list as it is shown.
class TDialogosArquivo : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        auto* dialogo = evento->type() == QEvent::Show ? qobject_cast<QFileDialog*>(objeto) : nullptr;
        if (!dialogo || dialogo->proxyModel())
            return false;
        // A new model resets the detail view's columns: they keep the widths
        // the dialog gave them.
        auto* detalhes = dialogo->findChild<QTreeView*>();
        const QByteArray colunas = detalhes ? detalhes->header()->saveState() : QByteArray();
        auto* lista = new TListaArquivosPortugues(dialogo);
        dialogo->setProxyModel(lista);
        if (dialogo->proxyModel() != lista) {
            // The desktop's own dialog: it has no list of ours.
            delete lista;
        } else if (detalhes) {
            detalhes->header()->restoreState(colunas);
            // Wide enough for a whole date in the program's form.
            const QString data = QLocale().toString(QDateTime(QDate(2026, 12, 31), QTime(23, 59)), QLocale::ShortFormat);
            const int largura = detalhes->fontMetrics().horizontalAdvance(data + QStringLiteral("  "));
            if (detalhes->header()->sectionSize(3) < largura)
                detalhes->header()->resizeSection(3, largura);
        }
        return false;
    }
};
} // namespace

TMirvaApplication::TMirvaApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    AdotaPortugues();
}

void TMirvaApplication::AdotaPortugues()
{
    // Only what is shown to a person reads the locale: the files, the log and
    // the queries write their numbers and dates in fixed forms of their own.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    InstalaTraducoesQt();
    static QPointer<TDialogosArquivo> dialogos;
    if (!dialogos && QCoreApplication::instance()) {
        dialogos = new TDialogosArquivo(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(dialogos);
    }
}

bool TMirvaApplication::InstalaTraducoesQt()
{
    static QPointer<QTranslator> instalada;
    if (instalada || !QCoreApplication::instance())
        return bool(instalada);
    auto* traducao = new TTraducaoQt(QCoreApplication::instance());
    const QLocale portugues(QLocale::Portuguese, QLocale::Brazil);
    for (const QString& pasta : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                 QCoreApplication::applicationDirPath() + QStringLiteral("/translations")}) {
        if (traducao->load(portugues, QStringLiteral("qtbase"), QStringLiteral("_"), pasta)) {
            QCoreApplication::installTranslator(traducao);
            instalada = traducao;
            return true;
        }
    }
    delete traducao;
    return false;
}

bool TMirvaApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
    }
    return false;
}

void TMirvaApplication::HandleException(std::exception_ptr error)
{
    if (ExceptionHandler) {
        ExceptionHandler(error);
        return;
    }
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const EDatabaseError& e) {
        text = e.Message();
    } catch (const std::exception& e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (...) {
        text = QStringLiteral("Erro desconhecido.");
    }
    TMessageBox box;
    box.Text = text;
    box.Caption = QStringLiteral("Atenção");
    box.Type = TMsgDlgType::mtError;
    UI().MessageBox(box);
}
