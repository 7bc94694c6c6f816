#pragma once
#include <QString>
#include <QStringList>

class TClientDataSet;
class IBarraProgresso;

// The one contract through which the generator windows drive a generator,
// whatever its layout era. Holding the interface neither keeps the module
// alive nor frees it: the module lives until LimpaMemoria, which is why it
// cannot be deleted through this interface.
class IDmGerador {
public:
    IDmGerador(const IDmGerador&) = delete;
    IDmGerador& operator=(const IDmGerador&) = delete;

    // The status table, one row per file; the same object for the module's life.
    virtual TClientDataSet& GetCdsGerando() = 0;
    // Remittance code ("00" to "14" in the monthly layouts).
    virtual void SetReferencia(const QString& Value) = 0;
    // Entity number as decimal text; anything but digits is refused (EConvertError).
    // The empty text means no entity.
    virtual void SetEntidade(const QString& Value) = 0;
    // Output folder chosen by the user.
    virtual void SetCaminho(const QString& Value) = 0;
    // Exercise year, four digits.
    virtual void SetAno(const QString& Value) = 0;
    // Starts a new, empty selection of files.
    virtual void CriaArquivosSelecionados() = 0;
    // Adds one file name to the selection (compared later without regard to case).
    virtual void SetArquivosSelecionados(const QString& Value) = 0;
    virtual void CriaListaXML() = 0;
    virtual QStringList GetListaXML() = 0;
    // The window's progress bar, which the run advances; nullptr: none.
    virtual void SetTelaProgress(IBarraProgresso* Value) = 0;
    // Frees the module; the holder must not use the reference afterwards.
    virtual void LimpaMemoria() = 0;
    // The folder of the last run's files.
    virtual QString GetPathXML() = 0;
    // Whether a pre-check stopped the last run.
    virtual bool GetParar() = 0;
    // Elapsed-time text of the last run (no run measures it: empty).
    virtual QString GetResultadoTempo() = 0;
    // One generation run, synchronous on the caller's thread.
    virtual void Gerar() = 0;

protected:
    IDmGerador() = default;
    ~IDmGerador() = default;
};
