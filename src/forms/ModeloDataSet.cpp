/*
 * Adapts a dataset to Qt's table model. Each column maps to a field index, and Texto formats cells
 * the Brazilian way. Converte turns typed input back into the field's value, which then reaches
 * the dataset through Edit, SetValue and Post. Row numbers are record numbers minus one, and a row
 * past the saved ones stands for the insert buffer. Which rows hold unsaved changes is found by
 * walking the cursor once and is cached against the change count; every change that touches rows
 * clears that cache. Failures of edits, inserts and deletes are caught and sent through Recusado
 * rather than thrown to the view.
 */
#include "ModeloDataSet.h"

#include "Aparencia.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "FormatoBR.h"

#include <QBrush>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QRegularExpression>

namespace {

// data() right-aligns these types and left-aligns the rest.
bool Numerico(TFieldType tipo)
{
    switch (tipo) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        return true;
    default:
        return false;
    }
}

// Decimals an amount shows: a decimal column its own scale, other amounts two.
int Casas(const TField& f)
{
    // A decimal field of scale 6 shows 4 places and one of negative scale shows 0; a currency or
    // float field shows 2 whatever its scale.
    return f.DataType() == TFieldType::ftBCD ? std::clamp(f.Scale(), 0, 4) : 2;
}

QString Texto(const TField& f, const TValue& v)
{
    // A null value, and one isInvalidTemporal rejects, both show as an empty cell.
    if (v.isNull() || isInvalidTemporal(v))
        return {};
    switch (f.DataType()) {
    case TFieldType::ftFloat:
        // A float passes through Currency so it is formatted by the same FormataValorBR as money
        // fields, with two places.
        return FormataValorBR(Currency::fromDouble(v.toDouble()), Casas(f));
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        return FormataValorBR(v.toCurrency(), Casas(f));
    case TFieldType::ftDate:
        return FormataDataBR(v.toDate());
    case TFieldType::ftDateTime: {
        // A moment at midnight is a plain date, shown without "00:00:00".
        const QDateTime momento = v.toDateTime();
        if (momento.time() == QTime(0, 0))
            return FormataDataBR(momento.date());
        return momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case TFieldType::ftTime:
        // The value may hold a QTime or a date-time; either way only hours, minutes and seconds
        // are shown.
        if (const QTime* t = v.get<QTime>())
            return t->toString(QStringLiteral("HH:mm:ss"));
        return v.toDateTime().time().toString(QStringLiteral("HH:mm:ss"));
    case TFieldType::ftBoolean:
        // Booleans show no text; their check box comes from CheckStateRole instead.
        return {};
    default:
        return v.toString();
    }
}

[[noreturn]] void Invalido(const TField& f, const QString& texto)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid value for field '%2'").arg(texto, f.DisplayLabel()));
}

// What the grid hands over (typed text, or a typed value from code) as the
// field's value. Raises EConvertError for text the field cannot hold.
TValue Converte(const TField& f, const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    // Typed values keep their type, except that a double bound for a currency or decimal field
    // becomes Currency; types not listed fall through and are read as text.
    if (valor.typeId() != QMetaType::QString) {
        switch (valor.typeId()) {
        case QMetaType::Bool: return TValue(valor.toBool());
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: return TValue(qint64(valor.toLongLong()));
        case QMetaType::Double:
            if (f.DataType() == TFieldType::ftCurrency || f.DataType() == TFieldType::ftBCD)
                return TValue(Currency::fromDouble(valor.toDouble()));
            return TValue(valor.toDouble());
        case QMetaType::QDate: return TValue(valor.toDate());
        case QMetaType::QDateTime: return TValue(valor.toDateTime());
        case QMetaType::QTime: return TValue(valor.toTime());
        default: break;
        }
    }
    const QString texto = valor.toString();
    const QString limpo = texto.trimmed();
    // Text fields keep what was typed, spaces included; only an entirely empty entry becomes null,
    // so two spaces stay two spaces.
    if (f.DataType() == TFieldType::ftString || f.DataType() == TFieldType::ftMemo)
        return texto.isEmpty() ? TValue() : TValue(texto);
    // For every other type, blanks alone clear the field.
    if (limpo.isEmpty())
        return {};
    switch (f.DataType()) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint: {
        // An optional minus and at most 18 digits: 18 digits always fit in qint64, so toLongLong
        // cannot overflow; 1.234 and +5 are refused.
        static const QRegularExpression inteiro(QStringLiteral("^-?\\d{1,18}$"));
        if (!inteiro.match(limpo).hasMatch())
            Invalido(f, texto);
        return TValue(qint64(limpo.toLongLong()));
    }
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD: {
        const auto numero = LeValorBR(limpo);
        if (!numero)
            Invalido(f, texto);
        // A float field takes the parsed amount as a double; currency and decimal fields keep the
        // parsed value itself.
        return f.DataType() == TFieldType::ftFloat ? TValue(numero->toDouble()) : TValue(*numero);
    }
    case TFieldType::ftDate: {
        const auto data = LeDataBR(limpo);
        if (!data)
            Invalido(f, texto);
        return TValue(*data);
    }
    case TFieldType::ftDateTime: {
        // Tried in turn: date with seconds, date with hours and minutes, then a bare date taken as
        // midnight; text with hours and minutes but no seconds is read by the second form.
        QDateTime momento = QDateTime::fromString(limpo, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        if (!momento.isValid())
            momento = QDateTime::fromString(limpo, QStringLiteral("dd/MM/yyyy HH:mm"));
        if (!momento.isValid()) {
            const auto data = LeDataBR(limpo);
            if (!data)
                Invalido(f, texto);
            momento = QDateTime(*data, QTime(0, 0));
        }
        return TValue(momento);
    }
    case TFieldType::ftTime: {
        QTime hora = QTime::fromString(limpo, QStringLiteral("HH:mm:ss"));
        if (!hora.isValid())
            hora = QTime::fromString(limpo, QStringLiteral("HH:mm"));
        if (!hora.isValid())
            Invalido(f, texto);
        return TValue(hora);
    }
    case TFieldType::ftBoolean:
        // Only Sim or Não, in any letter case, are accepted.
        if (limpo.compare(QStringLiteral("Sim"), Qt::CaseInsensitive) == 0)
            return TValue(true);
        if (limpo.compare(QStringLiteral("Não"), Qt::CaseInsensitive) == 0)
            return TValue(false);
        // Invalido never returns, so control cannot fall into the default case.
        Invalido(f, texto);
    default:
        // Other field types keep the text as typed, untrimmed.
        return TValue(texto);
    }
}

} // namespace

TModeloDataSet::TModeloDataSet(TDataSet& dados, QObject* parent) : QAbstractTableModel(parent), m_dados(dados)
{
    // Queued connections and signal spies carry the refusal by its registered type.
    qRegisterMetaType<std::exception_ptr>();
    // An empty list means every field without pfHidden, so a new model shows those until
    // SetColunas is given a list.
    SetColunas({});
}

void TModeloDataSet::SetColunas(std::vector<TColuna> colunas)
{
    beginResetModel();
    // The default list follows the dataset's field order.
    if (colunas.empty())
        for (int i = 0; i < m_dados.FieldCount(); ++i)
            if (!(m_dados.Fields(i).ProviderFlags() & pfHidden))
                colunas.push_back({m_dados.Fields(i).FieldName()});
    m_campos.clear();
    for (const auto& c : colunas)
        m_campos.push_back(m_dados.FieldByName(c.campo).Index()); // raises for a missing field
    m_colunas = std::move(colunas);
    endResetModel();
}

TField& TModeloDataSet::Campo(int coluna) const
{
    // at() throws std::out_of_range for a column past the list.
    return m_dados.Fields(m_campos.at(size_t(coluna)));
}

const TField& TModeloDataSet::campo(int coluna) const
{
    return m_dados.Fields(m_campos.at(size_t(coluna)));
}

int TModeloDataSet::linhasGravadas() const
{
    return m_dados.RecordCount();
}

bool TModeloDataSet::LinhaNova() const
{
    // While insertRows sets m_ocultaNova the insert buffer is not counted, so views see the extra
    // row only inside beginInsertRows.
    return m_dados.State() == TDataSetState::dsInsert && !m_ocultaNova;
}

bool TModeloDataSet::ordenado() const
{
    // An index order or a filter means a posted or edited row may not stay where it was, so
    // callers reset the whole view instead of updating one row.
    return !m_dados.IndexFieldNames().isEmpty() || m_dados.Filtered();
}

int TModeloDataSet::LinhaAtual() const
{
    // The new row sits after the saved ones: with 10 saved rows it is row 10. Otherwise a RecNo of
    // 0 gives -1.
    if (LinhaNova())
        return linhasGravadas();
    return m_dados.RecNo() - 1;
}

int TModeloDataSet::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_dados.Active())
        return 0;
    // Saved rows plus one while a new row is shown; an inactive dataset has no rows.
    return linhasGravadas() + (LinhaNova() ? 1 : 0);
}

int TModeloDataSet::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_campos.size());
}

bool TModeloDataSet::pendente(int linha) const
{
    // Any row at or past the saved count is the insert buffer's.
    if (linha >= linhasGravadas())
        return true; // the new row
    if (m_dados.State() == TDataSetState::dsEdit && linha == m_dados.RecNo() - 1)
        return true;
    const int alteracoes = m_dados.ChangeCount();
    if (alteracoes == 0)
        return false;
    const int total = linhasGravadas();
    // The cache is rebuilt when the change count moved or its size no longer matches the row
    // count.
    if (m_alteracoesNoCache != alteracoes || int(m_pendentes.size()) != total) {
        // The dataset tells a row's state at its cursor: walk it once and put
        // it back. Only in browse state, where moving the cursor posts nothing.
        if (m_dados.State() != TDataSetState::dsBrowse)
            return false;
        const int atual = m_dados.RecNo();
        m_pendentes.assign(size_t(total), false);
        for (int r = 0; r < total; ++r) {
            m_dados.SetRecNo(r + 1);
            m_pendentes[size_t(r)] = m_dados.UpdateStatus() != TUpdateStatus::usUnmodified;
        }
        // A cursor that was at 0 (no record) is left where the walk ended.
        if (atual > 0)
            m_dados.SetRecNo(atual);
        m_alteracoesNoCache = alteracoes;
    }
    return m_pendentes[size_t(linha)];
}

void TModeloDataSet::esquecePendentes()
{
    // -1 never equals a change count, so the next pendente call walks the rows again.
    m_alteracoesNoCache = -1;
    m_pendentes.clear();
}

TValue TModeloDataSet::valor(int linha, int coluna) const
{
    const int i = m_campos.at(size_t(coluna));
    // The row in the edit or insert buffer shows the buffer.
    const bool buffer = linha >= linhasGravadas() ||
                        (m_dados.State() == TDataSetState::dsEdit && linha == m_dados.RecNo() - 1);
    // Other rows are read by row number through RowValues rather than from the field buffer.
    return buffer ? m_dados.Fields(i).Value() : m_dados.RowValues(linha).at(size_t(i));
}

QVariant TModeloDataSet::data(const QModelIndex& index, int role) const
{
    // Indexes outside the current counts get no data.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const TField& f = campo(index.column());
    const int linha = index.row();
    // Read on demand, so roles that need no value never fetch one.
    auto atual = [&] { return valor(linha, index.column()); };
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return Texto(f, atual());
    case Qt::CheckStateRole:
        if (f.DataType() != TFieldType::ftBoolean)
            return {};
        // A null boolean gives no check state at all, neither checked nor unchecked.
        return atual().isNull() ? QVariant() : QVariant(atual().toBool() ? Qt::Checked : Qt::Unchecked);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (Numerico(f.DataType()) ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::BackgroundRole:
        // Record numbers count from one: the first row is odd.
        return QBrush(linha % 2 == 0 ? Aparencia::LinhaImpar : Aparencia::LinhaPar);
    case Qt::ForegroundRole:
        return QBrush(Qt::black);
    case Qt::FontRole:
        // Unsaved rows show in italics; pendente may walk the dataset once after a change.
        if (pendente(linha)) {
            QFont fonte;
            fonte.setItalic(true);
            return fonte;
        }
        return {};
    case Qt::ToolTipRole:
        return pendente(linha) ? QVariant(QStringLiteral("Alteração não gravada")) : QVariant();
    case PendenteRole:
        return pendente(linha);
    default:
        return {};
    }
}

QVariant TModeloDataSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount())
            return {};
        if (role == Qt::DisplayRole) {
            const TColuna& c = m_colunas[size_t(section)];
            // A column's own title wins; an empty one falls back to the field's display label.
            return c.titulo.isEmpty() ? campo(section).DisplayLabel() : c.titulo;
        }
        return {};
    }
    if (section < 0 || section >= rowCount())
        return {};
    // The row marker: a star on rows whose changes are not saved yet.
    if (role == Qt::DisplayRole)
        return pendente(section) ? QStringLiteral("*") : QString();
    if (role == Qt::ToolTipRole && pendente(section))
        return QStringLiteral("Alteração não gravada");
    return {};
}

Qt::ItemFlags TModeloDataSet::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const TField& c = campo(index.column());
    // Editable only when neither the model nor the column is read-only and the field takes part in
    // updates (pfInUpdate); booleans get a check box instead of an editor.
    if (m_somenteLeitura || m_colunas[size_t(index.column())].somenteLeitura || !(c.ProviderFlags() & pfInUpdate))
        return f;
    return f | (c.DataType() == TFieldType::ftBoolean ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

void TModeloDataSet::linhaAlterada(int linha)
{
    esquecePendentes();
    if (ordenado()) {
        // The row may have moved or left the filter.
        beginResetModel();
        endResetModel();
        return;
    }
    // Without an order the row stays put, so only its cells and its star in the vertical header
    // are repainted.
    emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, linha, linha);
}

bool TModeloDataSet::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // setData checks the same flags, so a read-only column refuses values set from code as well.
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    // Check state counts only on a boolean field; every other role besides EditRole is refused.
    if (role != Qt::EditRole && !(role == Qt::CheckStateRole && campo(index.column()).DataType() == TFieldType::ftBoolean))
        return false;
    const int linha = index.row();
    TField& f = Campo(index.column());
    TValue novo;
    try {
        // A conversion error reaches Recusado before the dataset is touched, so nothing changes.
        novo = role == Qt::CheckStateRole ? TValue(value.value<Qt::CheckState>() == Qt::Checked) : Converte(f, value);
    } catch (...) {
        emit Recusado(std::current_exception());
        return false;
    }

    // The cell is on the new row itself: the value goes into the insert buffer without posting.
    if (LinhaNova() && linha == linhasGravadas()) {
        try {
            f.SetValue(novo);
        } catch (...) {
            emit Recusado(std::current_exception());
            return false;
        }
        // The whole row is announced changed, not just the edited cell.
        emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columnCount() - 1));
        return true;
    }
    // Another row: the new one is finished first.
    if (LinhaNova()) {
        // Taken before Confirma: once the new row is posted into an ordered dataset, rows may have
        // moved and linha no longer names the edited row, so the edit is dropped.
        const bool mudaPosicoes = ordenado();
        if (!Confirma() || mudaPosicoes)
            return false;
    }
    try {
        // Record numbers count from one: row 3 is record 4.
        m_dados.SetRecNo(linha + 1);
        m_dados.Edit();
        f.SetValue(novo);
        m_dados.Post();
    } catch (...) {
        // Cancel undoes the Edit, and linhaAlterada redraws the row with its old value.
        m_dados.Cancel();
        linhaAlterada(linha);
        emit Recusado(std::current_exception());
        return false;
    }
    linhaAlterada(linha);
    return true;
}

bool TModeloDataSet::insertRows(int row, int count, const QModelIndex& parent)
{
    // Only a single row appended at the end, and only when no new row is already pending.
    if (parent.isValid() || count != 1 || m_somenteLeitura || row != rowCount() || LinhaNova())
        return false;
    // The dataset's new record (and its defaults) exists before the views hear
    // of it, so that a refused new record never shows as a row.
    m_ocultaNova = true;
    try {
        m_dados.Append();
    } catch (...) {
        m_dados.Cancel();
        m_ocultaNova = false;
        emit Recusado(std::current_exception());
        return false;
    }
    // The views learn of the row only after Append succeeded; clearing m_ocultaNova here lets
    // rowCount count it inside the insert notice.
    beginInsertRows({}, row, row);
    m_ocultaNova = false;
    endInsertRows();
    return true;
}

bool TModeloDataSet::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || count < 1 || m_somenteLeitura || row < 0 || row + count > rowCount())
        return false;
    const int gravadas = linhasGravadas();
    // A range ending on the new row drops it by Cancel first: with 10 saved rows, row 8 and count
    // 3 cancel row 10, then delete rows 9 and 8.
    if (LinhaNova() && row + count - 1 == gravadas) {
        beginRemoveRows({}, gravadas, gravadas);
        m_dados.Cancel();
        endRemoveRows();
        --count;
    }
    if (count == 0)
        return true;
    // A new row the range did not reach is posted first; if the post is refused, nothing is
    // deleted.
    if (LinhaNova() && !Confirma())
        return false;
    // A delete may be refused half-way: the views take the rows afresh.
    try {
        Recarrega([&] {
            // From the last row back, so each delete leaves the record numbers of the rows still
            // to go unchanged.
            for (int r = row + count - 1; r >= row; --r) {
                m_dados.SetRecNo(r + 1);
                m_dados.Delete();
            }
        });
    } catch (...) {
        emit Recusado(std::current_exception());
        return false;
    }
    return true;
}

bool TModeloDataSet::Confirma()
{
    // With no new row there is nothing to post, which counts as success.
    if (!LinhaNova())
        return true;
    const int linha = linhasGravadas();
    try {
        m_dados.Post();
    } catch (...) {
        emit Recusado(std::current_exception());
        return false;
    }
    // Without an order the posted row stays last, where the new row was.
    if (!ordenado() && m_dados.RecordCount() == linha + 1) {
        linhaAlterada(linha);
    } else {
        // With an order, a filter or an unexpected count, the posted row may sit anywhere, so the
        // whole view is reset.
        beginResetModel();
        endResetModel();
    }
    return true;
}

void TModeloDataSet::Cancela()
{
    if (LinhaNova()) {
        const int linha = linhasGravadas();
        // The removal notice wraps Cancel so views drop the last row as the buffer goes.
        beginRemoveRows({}, linha, linha);
        m_dados.Cancel();
        endRemoveRows();
    } else if (m_dados.State() == TDataSetState::dsEdit) {
        const int linha = m_dados.RecNo() - 1;
        m_dados.Cancel();
        linhaAlterada(linha);
    }
}

void TModeloDataSet::DescartaAlteracoes()
{
    Recarrega([this] {
        // Cancel leaves any edit or insert first; CancelUpdates then drops the change log.
        m_dados.Cancel();
        m_dados.CancelUpdates();
    });
}

void TModeloDataSet::Recarrega(const std::function<void()>& trabalho)
{
    beginResetModel();
    // The cache is cleared both before and after the work, so no read made after the reset uses
    // rows the work changed.
    esquecePendentes();
    try {
        if (trabalho)
            trabalho();
    } catch (...) {
        // On failure the reset is still closed before rethrowing, keeping begin and end paired.
        esquecePendentes();
        endResetModel();
        throw;
    }
    esquecePendentes();
    endResetModel();
}

bool TModeloDataSet::submit()
{
    // A view calls submit when the user leaves a row, so the new row is posted then rather than on
    // every cell.
    return Confirma();
}

void TModeloDataSet::revert()
{
    // An editor abandoned with Esc drops the new row it was filling.
    if (LinhaNova())
        Cancela();
}
