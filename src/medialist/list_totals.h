#pragma once
#include <QString>

struct ListContext;

// Rewrites the three totals and recomputes the status.
void RefreshListTotals(ListContext &context);
// The status rules: "Green" for two or more items whose codec cells name the list type.
void UpdateListStatus(ListContext &context);
void SetListStatus(ListContext &context, const QString &status);
// The message a click on the status light shows (nothing before the first list).
void ExplainListStatus(ListContext &context);
