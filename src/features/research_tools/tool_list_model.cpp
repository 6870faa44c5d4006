/*
 * A read-only, flat list over tools handed over at construction; its rows never change, so a new
 * list needs a new model.
 */
#include "features/research_tools/tool_list_model.h"

ToolListModel::ToolListModel(std::vector<Tool> tools, QObject *parent)
    : QAbstractListModel(parent), m_tools(std::move(tools))
{
}

int ToolListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_tools.size());
}

QVariant ToolListModel::data(const QModelIndex &index, int role) const
{
    // Also rejects a row out of range, which at() would answer with an exception.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Tool &tool = at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return tool.name;
    case SlugRole:
        return tool.slug;
    case ShortDescriptionRole:
        return tool.shortDescription ? QVariant(*tool.shortDescription) : QVariant();
    case PriceRole:
        return tool.price;
    default:
        return {};
    }
}
