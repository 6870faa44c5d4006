#pragma once

class QWidget;
struct LoansData;

/// The "Loans" tab: what was borrowed, repaid and is still owed, and one card per loan that
/// opens its repayments; the loans read again when that page closes.
[[nodiscard]] QWidget *makeFinanceLoansTab();

/// The tab's content for `loans`.
[[nodiscard]] QWidget *makeLoansBody(const LoansData &loans);
