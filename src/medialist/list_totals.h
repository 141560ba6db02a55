#pragma once
#include "list_status.h"

struct ListContext;

// Rewrites the three totals and recomputes the status.
void RefreshListTotals(ListContext &context);
// Green for two or more items that each have a stream of the list type's kind, else red.
void UpdateListStatus(ListContext &context);
void SetListStatus(ListContext &context, ListStatus status);
// The message a click on the status light shows (nothing before the first list).
void ExplainListStatus(ListContext &context);
