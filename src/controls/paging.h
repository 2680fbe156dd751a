#pragma once
// Arithmetic of the paged complaint lists: a one-based cache of rows shown a page at a time.
// Plain functions without widgets, shared by every window with paged lists.

namespace controls {

// Pages needed for `rows` rows: whole pages plus one for a remainder; 0 rows give 0 pages.
// A page size below 1 counts as 1.
inline int pageCount(int rows, int pageSize) {
    if (pageSize < 1)
        pageSize = 1;
    if (rows <= 0)
        return 0;
    return rows / pageSize + (rows % pageSize ? 1 : 0);
}

// The cache row (one-based) shown in grid row `gridRow` (one-based) of page `page`.
inline int cacheRow(int page, int pageSize, int gridRow) {
    if (pageSize < 1)
        pageSize = 1;
    return (page - 1) * pageSize + gridRow;
}

// The first cache row (one-based) of page `page`.
inline int firstCacheRow(int page, int pageSize) {
    return cacheRow(page, pageSize, 1);
}

// The page that holds cache row `row` (one-based).
inline int pageOfCacheRow(int row, int pageSize) {
    if (pageSize < 1)
        pageSize = 1;
    if (row < 1)
        return 1;
    return (row - 1) / pageSize + 1;
}

// Rows per page of a grid `gridHeight` high whose header row is `rowHeight` high, less
// `reserved` rows; never below 1, however small the grid.
inline int pageSizeForHeight(int gridHeight, int rowHeight, int reserved) {
    if (rowHeight < 1)
        return 1;
    const int size = gridHeight / rowHeight - reserved;
    return size < 1 ? 1 : size;
}

} // namespace controls
