#pragma once
// The organisation chart read for choosing a department and one of its positions: the active
// departments under their current parent, and a department's active positions with the
// holder's name, heads first. No widgets here; departmentpicker.h shows them.

#include <QString>
#include <QVector>

namespace picker {

struct Department {
    QString code, name, parentCode; // parentCode: the current parent, empty for none
};

struct Position {
    QString code, name, departmentCode;
    bool head = false;
    QString holder; // empty for a vacant position
    // The list line: code + " " + name + " [" + holder + "]".
    QString line() const;
};

// The statements as sent (written for SQL Server).
QString departmentTreeStatement();
QString positionsStatement(const QString& departmentCode);

// Reads on the shared connection; each throws desk::DbError on failure.
class PickerStore {
public:
    // Every department without an end date, by code, with the parent of its latest start date.
    QVector<Department> departments();
    QVector<Position> positions(const QString& departmentCode);
};

// One node of the department tree: the department, its depth (0 for a root) and the code of
// the node it hangs under (empty for a root).
struct TreeEntry {
    Department department;
    int depth = 0;
    QString parentCode;
};

// The tree in depth-first order: each department without a parent is a root, followed by its
// children in the given order, each followed by its own. A department whose parent is not in
// the list never appears. Every code appears at most once (a code given twice with different
// parents hangs under the first of them the walk reaches), and a ring of departments that are
// each other's parents appears once, hung from the first of them in the given order, so
// building always ends.
QVector<TreeEntry> departmentForest(const QVector<Department>& departments);

// The code of a chosen "code name" text (a tree node's text or a position line): the text
// before the first blank. Empty when the text is no such choice (no blank, nothing before or
// after it).
QString choiceCode(const QString& text);

} // namespace picker
