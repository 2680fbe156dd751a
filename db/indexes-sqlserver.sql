-- Complaint desk: the indexes of the complaint tables, for an existing SQL Server database.
--
-- schema-sqlserver.sql creates these indexes with the tables. A database whose tables were
-- made earlier, or by the suite's other programs, gets them from this script: it creates
-- each index that the table lacks (by name) and leaves every other index, table and row as
-- it is, so it is safe to run again. Run it once, at a quiet hour (building an index over a
-- million complaints takes a while and holds the table meanwhile), as a login that may
-- alter the tables, for example:
--
--     sqlcmd -S SERVER -d DATABASE -U LOGIN -P PASSWORD -f 65001 -i indexes-sqlserver.sql
--
-- The file is UTF-8. Each index is its own batch: one that cannot be created (a column of
-- another type in an older table) is reported and the others are still made.

IF OBJECT_ID(N'投诉信息') IS NOT NULL AND NOT EXISTS (SELECT 1 FROM sys.indexes
        WHERE object_id = OBJECT_ID(N'投诉信息') AND name = N'IX_complaint_dept_time')
    CREATE INDEX IX_complaint_dept_time ON 投诉信息 (部门编号, 投诉时间)
GO

-- The acceptance queue: a department's complaints neither accepted nor voided.
IF OBJECT_ID(N'投诉信息') IS NOT NULL AND NOT EXISTS (SELECT 1 FROM sys.indexes
        WHERE object_id = OBJECT_ID(N'投诉信息') AND name = N'IX_complaint_pending')
    CREATE INDEX IX_complaint_pending ON 投诉信息 (部门编号, 受理时间, 撤销时间)
GO

-- The statistics: every column they count by, in the order they group, then the time.
IF OBJECT_ID(N'投诉信息') IS NOT NULL AND NOT EXISTS (SELECT 1 FROM sys.indexes
        WHERE object_id = OBJECT_ID(N'投诉信息') AND name = N'IX_complaint_counts')
    CREATE INDEX IX_complaint_counts ON 投诉信息 (部门编号, 部门名称, 管理处代号, 投诉类别, 投诉方式, 处理状态, 投诉时间)
GO

-- A complaint's steps by number.
IF OBJECT_ID(N'投诉信息处理') IS NOT NULL AND NOT EXISTS (SELECT 1 FROM sys.indexes
        WHERE object_id = OBJECT_ID(N'投诉信息处理') AND name = N'IX_step_complaint')
    CREATE INDEX IX_step_complaint ON 投诉信息处理 (投诉编号, 顺序号)
GO

IF OBJECT_ID(N'投诉信息处理') IS NOT NULL AND NOT EXISTS (SELECT 1 FROM sys.indexes
        WHERE object_id = OBJECT_ID(N'投诉信息处理') AND name = N'IX_step_position')
    CREATE INDEX IX_step_position ON 投诉信息处理 (处理岗位, 处理部门)
GO

-- A department's open steps and those it closed within some days.
IF OBJECT_ID(N'投诉信息处理') IS NOT NULL AND NOT EXISTS (SELECT 1 FROM sys.indexes
        WHERE object_id = OBJECT_ID(N'投诉信息处理') AND name = N'IX_step_department')
    CREATE INDEX IX_step_department ON 投诉信息处理 (处理部门, 顺序号, 处理结束时间)
GO

-- A position's open steps and those it closed within some days.
IF OBJECT_ID(N'投诉信息处理') IS NOT NULL AND NOT EXISTS (SELECT 1 FROM sys.indexes
        WHERE object_id = OBJECT_ID(N'投诉信息处理') AND name = N'IX_step_position_end')
    CREATE INDEX IX_step_position_end ON 投诉信息处理 (处理岗位, 处理部门, 处理结束时间, 顺序号)
GO

-- A complaint's files.
IF OBJECT_ID(N'投诉资料') IS NOT NULL AND NOT EXISTS (SELECT 1 FROM sys.indexes
        WHERE object_id = OBJECT_ID(N'投诉资料') AND name = N'IX_file_complaint')
    CREATE INDEX IX_file_complaint ON 投诉资料 (投诉编号)
GO
