#pragma once
// frm投诉方式设置: the complaint channels, each a code and a name, and for the selected
// channel the departments that receive its complaints, picked from the department tree.

#include "settings/channels/channelstore.h"

#include <QWidget>

class QTreeWidgetItem;

namespace settings {

class CodeListPanel;
class DepartmentGridPanel;

class ChannelWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChannelWindow(QWidget* parent = nullptr);

    // Reloads the channel list and selects its first line.
    void FWXZCL();
    // Reloads the grid with the receiving departments of the channel in the code box.
    void 刷新处理部门();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void chooseLine();
    void newOrCancel();
    void saveChannel();
    void deleteChannel();
    void clickGrid(int row, int col);
    void pickDepartment(QTreeWidgetItem* node);
    void setNewMode(bool on);
    void showReadError(int number, const QString& description);
    // Another desk deleted or changed the channel `seen` first: says so, reloads the list and
    // selects the channel again when it is still there.
    void reportUnwritten(Outcome outcome, const CodeItem& seen);
    // The same for a receiving department: says so and reloads the grid.
    void reportDepartmentUnwritten(Outcome outcome);
    // Reloads the grid, showing a failure to read as the list does.
    void refreshDepartmentsQuietly();

    CodeListPanel* m_panel;
    DepartmentGridPanel* m_departments;
    ChannelStore m_store;
    QVector<ReceivingDepartment> m_departmentRows; // the grid's rows 1, 2, … as read
    bool m_centred = false;
};

} // namespace settings
