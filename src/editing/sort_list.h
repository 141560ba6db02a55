#pragma once

class MediaList;

// Reorders the items by the texts of one column (0-based), compared as text in the user's
// language, ignoring letter case: "10 KB" comes before "9 KB". Items with equal texts keep
// their relative order in both directions.
void SortListByColumn(MediaList &list, int column, bool descending);
