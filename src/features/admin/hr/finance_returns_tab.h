#pragma once

class QWidget;
struct ReturnsData;

/// The "Returns" tab: what is overdue, coming up, paid this year and provisioned, then one
/// card per statutory return. A card not yet paid is marked paid with a tap; a paid one goes
/// back to pending with its "Undo".
[[nodiscard]] QWidget *makeFinanceReturnsTab();
