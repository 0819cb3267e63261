#pragma once
// A Qt table model over a dataset's visible rows, for the grids: one column per field (or the
// columns given), titles, editing per column, change notifications from the dataset, and hooks
// for sorting on a title click and for row colours. An edit posts at once; a value the field
// refuses is reported through onError and the row stays as it was (a silent abort of a
// dataset event, EAbort, is not reported).
#include "platform/db/dataset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform::db {

struct GridColumn {
    QString field;
    QString title;        // empty: the field's display label, else its name
    bool editable = true; // the field's own read-only flag also counts
    Qt::Alignment alignment = {};
    QStringList pickList = {}; // offered while editing (platform::ui::PickListDelegate); empty: a plain editor
    int maxLength = 0;         // characters an edit may hold; 0: the field's width
};

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(DataSet *dataSet = nullptr, QObject *parent = nullptr);
    ~DataSetModel() override;

    // The dataset must outlive the model, or be detached first with setDataSet(nullptr).
    void setDataSet(DataSet *dataSet);
    DataSet *dataSet() const { return m_ds; }

    // Empty: every visible field of the dataset, in order.
    void setColumns(const QList<GridColumn> &columns);
    QList<GridColumn> columns() const;
    // Replaces the pick list of a column. Columns taken from the dataset's fields become the
    // given columns from then on, so that the list survives a reopen.
    void setPickList(int column, const QStringList &items);
    // data() answers a column's pick list (a QStringList) under this role; nothing when empty.
    static constexpr int PickListRole = Qt::UserRole + 1;
    void setReadOnly(bool on) { m_readOnly = on; }
    bool readOnly() const { return m_readOnly; }
    int fieldIndex(int column) const; // position of the column's field in the dataset; -1
    int maxLength(int column) const;  // the column's limit, else the width of a text field; 0 for no limit

    // Batched changes, for a dataset that grows by many rows in a row (a log being written):
    // while deferred, the views keep the rows they were told of and the dataset's changes reach
    // them only at flushDeferred() (or when deferring ends), the rows added meanwhile as one
    // insertion at the end and the other changes as one change of the rows shown. A dataset that
    // opens, closes or holds fewer rows than the views were told of is passed on at once.
    void setDeferred(bool on);
    bool deferred() const { return m_deferred; }
    void flushDeferred();

    // Hooks.
    std::function<void(int column)> onTitleClick;                    // sorting
    std::function<QColor(int row, bool current)> rowColor;           // background of a row
    std::function<QVariant(int row, int column, int role)> cellRole; // any other role; invalid: default
    std::function<void(const QString &message)> onError;             // an edit the field refused

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

public slots:
    void titleClicked(int column); // connect to QHeaderView::sectionClicked
    void setCurrentRow(int row);   // moves the dataset there

signals:
    void currentRowChanged(int row); // the dataset moved (row -1: none)

private:
    void onDataEvent(DataEvent e);
    void rebuildColumns();
    bool isCurrent(int row) const;
    int liveRowCount() const; // the dataset's visible rows now

    DataSet *m_ds = nullptr;
    int m_listener = 0;
    QList<GridColumn> m_given;
    QList<GridColumn> m_cols;
    QList<int> m_fieldIdx;
    bool m_readOnly = false;
    bool m_deferred = false;
    int m_shownRows = 0;        // while deferred: the rows the views were told of
    bool m_pendingView = false; // while deferred: the rows changed in number or order
    bool m_pendingData = false; // while deferred: values or state changed
};

} // namespace platform::db
