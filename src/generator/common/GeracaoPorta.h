#pragma once
#include "Value.h"

#include <QString>
#include <QStringList>
#include <map>

class TDataSet;

// The progress bar of a generator window: parts done of a total of parts.
class IBarraProgresso {
public:
    virtual ~IBarraProgresso() = default;
    virtual int PartsComplete() const = 0;
    virtual void SetPartsComplete(int partes) = 0;
    virtual int TotalParts() const = 0;
    virtual void SetTotalParts(int total) = 0;
    virtual void IncPartsByOne() { SetPartsComplete(PartsComplete() + 1); }
};

// The reports a run asks the window layer to print to the screen.
enum class TRelatorioGeracao {
    ErroVinculo,   // commitments whose resource link differs from their budget line's
    ErroReceita,   // revenue codes broken down to level 11
    LogErros,      // the run's error log
};

// What a generation run shows besides message boxes (those go through UI()).
// The generator windows plug their widgets in; tests plug in a recorder; the
// default does nothing, so a run without a window never blocks.
class IPortaGeracao {
public:
    virtual ~IPortaGeracao() = default;
    // Lets the window repaint and react between files.
    virtual void ProcessaMensagens();
    // Lines appended to the SQL tab of the generator window.
    virtual void AcrescentaSQL(const QStringList& /*linhas*/) {}
    // A file's query as it is about to run, with the values of its parameters,
    // so that a tool can replay or time the queries of a run.
    virtual void ConsultaAberta(const QString& /*texto*/, const std::map<QString, TValue>& /*params*/) {}
    // The wait window of long builders, shown and painted at once. `texto`
    // replaces its caption (a carriage return starts a second line); `tag` 99
    // asks for its progress bar, of `maximo` steps, starting at 0.
    virtual void MostraAguarde(const QString& /*texto*/, int /*tag*/ = 0, int /*maximo*/ = 0) {}
    // Moves the wait window's bar to `posicao` and repaints the window.
    virtual void PosicaoAguarde(int /*posicao*/) {}
    // Repaints the wait window and the generator window behind it.
    virtual void RepintaAguarde() {}
    virtual void FechaAguarde() {}
    // The modal list of inconsistencies the user should correct.
    virtual void MostraListaErros(const QStringList& /*linhas*/) {}
    // A report on `dados`, previewed on the screen.
    virtual void ImprimeRelatorio(TRelatorioGeracao /*relatorio*/, TDataSet& /*dados*/) {}
    // The run's status line in the generator window: how a run that ends
    // without its closing box ended (a cancelled one).
    virtual void MostraSituacao(const QString& /*texto*/) {}
};

// The port in force, never null.
IPortaGeracao& PortaGeracao();
// Plugs a port in (nullptr: back to the silent one). The caller keeps ownership.
void SetPortaGeracao(IPortaGeracao* porta);

// The wait window of a long query, closed on every way out of the builder.
class TAguarde {
public:
    TAguarde(const QString& texto, int tag = 0) { PortaGeracao().MostraAguarde(texto, tag); }
    ~TAguarde() { Fecha(); }
    TAguarde(const TAguarde&) = delete;
    TAguarde& operator=(const TAguarde&) = delete;
    void Fecha()
    {
        if (m_aberta)
            PortaGeracao().FechaAguarde();
        m_aberta = false;
    }

private:
    bool m_aberta = true;
};
