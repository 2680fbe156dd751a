#pragma once
// The operator a test works as: what the login would have put into the operator context.

#include "platform/operator.h"

#include <QString>

namespace testdb {

// Replaces the operator context by one employee holding one position.
inline void logIn(const QString& employeeNo, const QString& employeeName,
                  const QString& departmentCode, const QString& departmentName,
                  const QString& positionCode, const QString& positionName) {
    OperatorContext& op = Operator();
    op.clear();
    op.EmployeeNo = employeeNo;
    op.EmployeeName = employeeName;
    op.DepartmentCode = departmentCode;
    op.DepartmentName = departmentName;
    op.PositionCode = positionCode;
    op.PositionName = positionName;
}

// The clerk E01 张三 at the desk D1 客服中心 (position 1 接待员), as the fixtures name them.
inline void logInDeskClerk() {
    logIn(QStringLiteral("E01"), QStringLiteral("张三"), QStringLiteral("D1"),
          QStringLiteral("客服中心"), QStringLiteral("1"), QStringLiteral("接待员"));
}

} // namespace testdb
