#pragma once

#include "data/admin/finance/finance_extras_repository.h"
#include "features/admin/admin_form_scaffold.h"
#include "models/admin/finance/finance_money.h"

#include <QDate>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

class AdminDateButton;
class AsyncValueViewBase;
class FormField;
class QLabel;
class QuibButton;

/// Where finance starts counting: the day, and the money counted in each account that day.
/// Saves both, or removes the start date; closes with true after either.
class FinanceStartScreen : public AdminFormScaffold
{
    Q_OBJECT

public:
    explicit FinanceStartScreen(QWidget *parent = nullptr);

    static constexpr auto kNotANumber = "Enter an amount, or leave it empty.";

    /// The first load's spinner, its failure, or the form.
    [[nodiscard]] AsyncValueViewBase *view() const { return recordView(); }
    [[nodiscard]] AdminDateButton *dayButton() const { return m_day; }
    [[nodiscard]] QuibButton *clearButton() const { return m_clear; }
    /// The field of account `id`; null until an account with that id came.
    [[nodiscard]] FormField *fieldOf(qint64 id) const;
    /// Every field held, also of accounts a later day no longer listed: what a save sends.
    [[nodiscard]] StartBalances balances() const;
    /// The name of an account a later day no longer listed whose field, out of sight, holds
    /// text that is no amount; empty when there is none.
    [[nodiscard]] QString unreadableHidden() const;

    /// Replies (and failures) that came back, those dropped as too old included.
    [[nodiscard]] int repliesSeen() const { return m_seen; }

    /// Loads the figures for `day` (the start date's, or none, without one). Only the reply to
    /// the newest load is taken.
    void load(std::optional<QDate> day);

private:
    void take(const FinanceStart &reply);
    void fail(const std::exception_ptr &failure);
    void placeFields(const std::vector<StartAccount> &accounts);
    /// What a save asks and sends, or none when there is nothing to save.
    [[nodiscard]] std::optional<AdminConfirmedSave> askToSave();
    void removeStart();

    QLabel *m_intro;
    AdminDateButton *m_day;
    QuibButton *m_clear;
    /// In the order the accounts first came; never emptied.
    std::vector<std::pair<qint64, FormField *>> m_fields;
    /// The day of the figures shown, put back when a picked day fails to load.
    std::optional<QDate> m_loadedDay;
    int m_tag = 0;
    int m_seen = 0;
};

[[nodiscard]] QWidget *makeFinanceStartScreen();
