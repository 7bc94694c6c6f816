#include "Aparencia.h"

#include <QLinearGradient>
#include <QPainter>

QFont Aparencia::FonteJanela()
{
    return QFont(QStringLiteral("Tahoma"), 8);
}

void Aparencia::AplicaFundo(QWidget& janela)
{
    QPalette paleta = janela.palette();
    paleta.setColor(QPalette::Window, Fundo);
    janela.setPalette(paleta);
    janela.setAutoFillBackground(true);
    janela.setFont(FonteJanela());
}

TPainelTitulo::TPainelTitulo(const QString& objectName, QWidget* parent) : QWidget(parent)
{
    setObjectName(objectName);
    setFixedHeight(29);
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(15);
    fonte.setBold(true);
    setFont(fonte);
}

void TPainelTitulo::SetTexto(const QString& texto)
{
    m_texto = texto;
    update();
}

void TPainelTitulo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient degrade(0, 0, width(), 0);
    degrade.setColorAt(0, Aparencia::TituloInicio);
    degrade.setColorAt(1, Aparencia::TituloFim);
    p.fillRect(rect(), degrade);
    p.setPen(Qt::white);
    p.setFont(font());
    p.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, m_texto);
}
