#pragma once

#include "models/tool.h"

#include <QAbstractListModel>
#include <vector>

/// The research tools on sale, in the server's order.
class ToolListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        SlugRole = Qt::UserRole + 1,
        ShortDescriptionRole, // invalid without one
        PriceRole,
    };

    explicit ToolListModel(std::vector<Tool> tools, QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    /// Qt::DisplayRole is the name.
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

    /// Only valid for 0 <= row < rowCount().
    [[nodiscard]] const Tool &at(int row) const { return m_tools.at(std::size_t(row)); }

private:
    std::vector<Tool> m_tools;
};
