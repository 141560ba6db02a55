#pragma once

class MediaList;

// Reorders the items by one column (0-based). Sizes, durations, bit rates, years, sampling
// rates, picture sizes and dates compare by their values (an item whose cell says none, such
// as "Unknown", comes before every value); other columns compare as text in the user's
// language, ignoring letter case. Items that compare equal keep their relative order in both
// directions.
void SortListByColumn(MediaList &list, int column, bool descending);
