#pragma once
#include "RelatorioBandas.h"

#include <QPrintPreviewDialog>
#include <QString>

class QPagedPaintDevice;
class QStatusBar;
class QWidget;

// Painting of the computed bands: a PDF file, a printer, the screen preview.

// Paper and margins of the report on the device.
void AplicaPagina(const TRelatorio& relatorio, QPagedPaintDevice& dispositivo);
// Paints every page on a device already set up; answers the page count.
int PintaRelatorio(const TRelatorio& relatorio, QPagedPaintDevice& dispositivo);
// Writes the report as a PDF file; false when the file cannot be written.
bool ExportaRelatorioPdf(const TRelatorio& relatorio, const QString& arquivo);

// The screen preview, with printing and an export to PDF.
class TPreviewRelatorio : public QPrintPreviewDialog {
    Q_OBJECT
public:
    explicit TPreviewRelatorio(TRelatorio relatorio, QWidget* parent = nullptr);
    ~TPreviewRelatorio() override;
    const TRelatorio& Relatorio() const { return m_relatorio; }
    // Asks for a file name and writes the PDF there.
    void ExportaPdf();
    // Writes the PDF to the file and says so in the status line; false when
    // it cannot be written (the user is told).
    bool ExportaPdf(const QString& arquivo);
    // The window's status line.
    QStatusBar* BarraStatus() const { return m_status; }

private:
    TRelatorio m_relatorio;
    QStatusBar* m_status = nullptr;
};

// Shows the report in its preview and waits until the preview is closed.
void MostraRelatorio(const TRelatorio& relatorio, QWidget* parent = nullptr);
