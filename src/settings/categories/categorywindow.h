#pragma once
// frm投诉类别设置: the list of complaint categories, each a code and a name, with the boxes to
// rename one or enter a new one.

#include "settings/categories/categorystore.h"

#include <QWidget>

namespace settings {

class CodeListPanel;

class CategoryWindow : public QWidget {
    Q_OBJECT
public:
    explicit CategoryWindow(QWidget* parent = nullptr);

    // Reloads the list from the database and selects its first line.
    void FWXZCL();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void chooseLine();     // a line selected: its category into the boxes, edit mode
    void newOrCancel();    // "新增" empties the boxes; "取消" shows the selected line again
    void saveCategory();   // "确定"
    void deleteCategory(); // "删除"
    // Another desk deleted or changed `seen` first: says so, reloads the list and selects the
    // category again when it is still there.
    void reportUnwritten(Outcome outcome, const CodeItem& seen);
    void showReadError(int number, const QString& description);

    CodeListPanel* m_panel;
    CategoryStore m_store;
    bool m_centred = false;
};

} // namespace settings
