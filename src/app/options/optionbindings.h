#pragma once

#include "options/mergeoptions.h"

#include <QList>

#include <functional>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;

// The controls of an options page tied to the options they edit. Each control is named once, with its option,
// instead of once where the page shows the options and again where it stores them, so the two cannot drift apart.
class OptionBindings
{
public:
    using Show = std::function<void(const MergeOptions&)>;
    using Store = std::function<void(MergeOptions&)>;

    // A binding of any other kind; an empty `store` makes a control that only shows its option.
    void add(Show show, Store store);

    void check(QAbstractButton* box, bool MergeOptions::* option);
    void text(QLineEdit* box, QString MergeOptions::* option);
    void number(QLineEdit* box, int MergeOptions::* option);

    // A list whose entries stand for the values 0, 1, 2, ... of `option`. A stored value it has no entry for
    // shows the first entry.
    template <typename Value> void list(QComboBox* list, Value MergeOptions::* option)
    {
        indexed(
            list, [option](const MergeOptions& o) { return static_cast<int>(o.*option); },
            [option](MergeOptions& o, int index) { o.*option = static_cast<Value>(index); });
    }

    // Exclusive buttons standing for the values 0, 1, 2, ... of `option`. A stored value no button stands for
    // checks the first.
    template <typename Value> void oneOf(const QList<QAbstractButton*>& buttons, Value MergeOptions::* option)
    {
        indexed(
            buttons, [option](const MergeOptions& o) { return static_cast<int>(o.*option); },
            [option](MergeOptions& o, int index) { o.*option = static_cast<Value>(index); });
    }

    void show(const MergeOptions& options) const;
    void store(MergeOptions& options) const;

private:
    using Index = std::function<int(const MergeOptions&)>;
    using SetIndex = std::function<void(MergeOptions&, int)>;
    void indexed(QComboBox* list, Index index, SetIndex setIndex);
    void indexed(const QList<QAbstractButton*>& buttons, Index index, SetIndex setIndex);

    struct Binding
    {
        Show show;
        Store store;
    };
    std::vector<Binding> m_bindings;
};
