#include "pickerstore.h"

#include "data/connection.h"

#include <QHash>
#include <QSet>

namespace picker {

QString Position::line() const {
    return code + QLatin1Char(' ') + name + QStringLiteral(" [") + holder + QLatin1Char(']');
}

QString departmentTreeStatement() {
    return QStringLiteral(
               " Select 职能部门new.职能部门编号,职能部门new.职能部门名称,table2.上级部门编号 From "
               "职能部门new left joIn") +
           QStringLiteral(
               " (Select 上级部门new.职能部门编号,上级部门new.上级部门编号 From 上级部门new,") +
           QStringLiteral(
               " (Select 职能部门编号,max(起始日期) as 设置日期 From 上级部门new group by "
               "职能部门编号) as table1") +
           QStringLiteral(" Where 上级部门new.职能部门编号 = table1.职能部门编号 and "
                          "上级部门new.起始日期 = table1.设置日期) as table2") +
           QStringLiteral(" on 职能部门new.职能部门编号 = table2.职能部门编号 Where "
                          "职能部门new.终止日期 is null") +
           QStringLiteral(" order by 职能部门new.职能部门编号");
}

QString positionsStatement(const QString& departmentCode) {
    return QStringLiteral("SELECT 岗位代号, 岗位名称, 职能部门代号, 部门主管, 姓名") +
           QStringLiteral(
               " From 岗位信息new Left Join 员工档案 On 岗位信息new.工号 = 员工档案.工号 ") +
           QStringLiteral(" WHERE 终止日期 IS NULL ") + QStringLiteral(" AND (职能部门代号 = '") +
           desk::sqlText(departmentCode) + QStringLiteral("')") +
           QStringLiteral(" ORDER BY 部门主管 DESC");
}

QVector<Department> PickerStore::departments() {
    const desk::Recordset rs = Connection::SharedConnection().query(departmentTreeStatement());
    QVector<Department> out;
    out.reserve(rs.size());
    for (int r = 0; r < rs.size(); ++r)
        out.append({rs.text(r, 0), rs.text(r, 1), rs.text(r, 2)});
    return out;
}

QVector<Position> PickerStore::positions(const QString& departmentCode) {
    const desk::Recordset rs =
        Connection::SharedConnection().query(positionsStatement(departmentCode));
    QVector<Position> out;
    out.reserve(rs.size());
    for (int r = 0; r < rs.size(); ++r) {
        Position p;
        p.code = rs.text(r, 0);
        p.name = rs.text(r, 1);
        p.departmentCode = rs.text(r, 2);
        p.head = rs.value(r, 3).toInt() != 0;
        p.holder = rs.text(r, 4);
        out.append(p);
    }
    return out;
}

namespace {

class ForestBuilder {
public:
    // Every row is kept: a department returned twice (two parents of the same latest date)
    // hangs under whichever of them the walk reaches first.
    explicit ForestBuilder(const QVector<Department>& all) : m_departments(all) {
        for (int i = 0; i < m_departments.size(); ++i) {
            if (!m_first.contains(m_departments[i].code))
                m_first.insert(m_departments[i].code, i);
            m_children[m_departments[i].parentCode].append(i);
        }
    }

    QVector<TreeEntry> build() {
        for (int i = 0; i < m_departments.size(); ++i)
            if (m_departments[i].parentCode.isEmpty())
                add(i, 0, QString());
        // What is left hangs, directly or not, from a ring of parents or from a department that
        // is not in the list. A ring would otherwise be out of reach: it is hung at its first
        // member in order.
        for (int i = 0; i < m_departments.size(); ++i)
            if (!isPlaced(i) && onRing(i))
                add(i, 0, QString());
        return m_out;
    }

private:
    bool isPlaced(int i) const { return m_placed.contains(m_departments[i].code); }

    // Depth first without recursion, so a long chain cannot exhaust the stack.
    void add(int root, int depth, const QString& under) {
        struct Step {
            int index, depth;
            QString under;
        };
        QVector<Step> stack{{root, depth, under}};
        while (!stack.isEmpty()) {
            const Step s = stack.takeLast();
            if (isPlaced(s.index))
                continue;
            const Department& d = m_departments[s.index];
            m_placed.insert(d.code);
            m_out.append({d, s.depth, s.under});
            const QVector<int> children = m_children.value(d.code);
            for (int k = children.size() - 1; k >= 0; --k)
                if (!isPlaced(children[k]))
                    stack.append({children[k], s.depth + 1, d.code});
        }
    }

    // True when following the parents (each code's first row) from i comes back to i's code.
    bool onRing(int i) const {
        QSet<QString> visited;
        QString code = m_departments[i].parentCode;
        while (!code.isEmpty() && m_first.contains(code)) {
            if (code == m_departments[i].code)
                return true;
            if (visited.contains(code))
                return false; // a ring further up, not through i
            visited.insert(code);
            code = m_departments[m_first.value(code)].parentCode;
        }
        return false;
    }

    QVector<Department> m_departments;
    QHash<QString, int> m_first;
    QHash<QString, QVector<int>> m_children;
    QSet<QString> m_placed;
    QVector<TreeEntry> m_out;
};

} // namespace

QVector<TreeEntry> departmentForest(const QVector<Department>& departments) {
    return ForestBuilder(departments).build();
}

QString choiceCode(const QString& text) {
    const int blank = text.indexOf(QLatin1Char(' '));
    if (blank <= 0 || text.mid(blank + 1).trimmed().isEmpty())
        return QString();
    return text.left(blank);
}

} // namespace picker
