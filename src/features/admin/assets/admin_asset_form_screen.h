#pragma once

#include "features/admin/admin_form_scaffold.h"
#include "models/admin/admin_asset.h"

#include <QDate>
#include <optional>

class AdminDateButton;
class FeaturedSwitch;
class FormChoice;
class FormField;
class QuibButton;

/// "Add asset", or "Edit asset" for a stored one: name, category, vendor, link, account,
/// dates, billing cycle, cost, currency, auto-renewal, who looks after it and notes. A stored
/// choice the options lack (a category, a cycle, an admin) and a stored date the client cannot
/// read go back as they came unless changed here.
class AdminAssetFormScreen : public AdminFormScaffold
{
    Q_OBJECT

public:
    explicit AdminAssetFormScreen(std::optional<AdminAsset> asset, QWidget *parent = nullptr);
    ~AdminAssetFormScreen() override;

    /// The days the date pickers offer: 1 January fifteen years either side of this year.
    [[nodiscard]] static QDate firstDay(QDate today);
    [[nodiscard]] static QDate lastDay(QDate today);

    /// What saving now would send; nothing when the cost is not a decimal number.
    [[nodiscard]] std::optional<AdminAssetBody> body() const;

    /// The fields below are null until the options have loaded.
    [[nodiscard]] FormField *nameField() const { return m_name; }
    [[nodiscard]] FormField *vendorField() const { return m_vendor; }
    [[nodiscard]] FormField *linkField() const { return m_link; }
    [[nodiscard]] FormField *accountField() const { return m_account; }
    [[nodiscard]] FormField *costField() const { return m_cost; }
    [[nodiscard]] FormField *currencyField() const { return m_currency; }
    [[nodiscard]] FormField *notesField() const { return m_notes; }
    [[nodiscard]] FormChoice *categoryChoice() const { return m_categoryChoice; }
    [[nodiscard]] FormChoice *cycleChoice() const { return m_cycleChoice; }
    [[nodiscard]] FormChoice *keeperChoice() const { return m_keeperChoice; }
    [[nodiscard]] AdminDateButton *boughtOn() const { return m_boughtOn; }
    [[nodiscard]] AdminDateButton *endsOn() const { return m_endsOn; }
    [[nodiscard]] QuibButton *neverEndsButton() const { return m_neverEnds; }
    [[nodiscard]] FeaturedSwitch *autoRenewSwitch() const { return m_autoRenewSwitch; }

private:
    void build(const AdminAssetOptions &options);
    /// Checks the name and the cost, then sends.
    QCoro::Task<> save();
    void addDates();
    void addCost();
    void addKeeper(const AdminAssetOptions &options);

    std::optional<AdminAsset> m_asset;
    QString m_category;
    QString m_cycle;
    std::optional<qint64> m_keeper;
    bool m_autoRenew = false;

    FormField *m_name = nullptr;
    FormField *m_vendor = nullptr;
    FormField *m_link = nullptr;
    FormField *m_account = nullptr;
    FormField *m_cost = nullptr;
    FormField *m_currency = nullptr;
    FormField *m_notes = nullptr;
    FormChoice *m_categoryChoice = nullptr;
    FormChoice *m_cycleChoice = nullptr;
    FormChoice *m_keeperChoice = nullptr;
    AdminDateButton *m_boughtOn = nullptr;
    AdminDateButton *m_endsOn = nullptr;
    QuibButton *m_neverEnds = nullptr;
    FeaturedSwitch *m_autoRenewSwitch = nullptr;
};
