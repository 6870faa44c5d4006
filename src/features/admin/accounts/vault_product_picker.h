#pragma once

#include "core/providers/provider_element.h"

#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;
class QStackedLayout;

/// The account form's "Product" choice over the vault's products: a thin running bar while
/// they load, "—" when they cannot, else a drop-down. The account's own product stays
/// offered (under its own name) when the list lacks it, so a save sends it back unchanged;
/// no product, or product 0, shows none chosen.
class VaultProductPicker : public QWidget
{
    Q_OBJECT

public:
    /// `current` and `currentName`: the account's product; `onChosen` gets the id chosen.
    VaultProductPicker(std::optional<qint64> current, QString currentName,
        std::function<void(qint64)> onChosen, QWidget *parent = nullptr);
    ~VaultProductPicker() override;

    [[nodiscard]] QComboBox *choices() const { return m_choices; }
    [[nodiscard]] QProgressBar *loadingBar() const { return m_loading; }
    [[nodiscard]] QLabel *failedText() const { return m_failed; }

private:
    void sync();

    std::optional<qint64> m_current;
    QString m_currentName;
    std::function<void(qint64)> m_onChosen;
    QStackedLayout *m_stack;
    QProgressBar *m_loading;
    QLabel *m_failed;
    QComboBox *m_choices;
    ProviderSubscription m_watch;
};
