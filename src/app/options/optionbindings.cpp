/*
 * Keeps a list of show and store function pairs, each tying one control to one MergeOptions member
 * through a pointer to member. show() runs the show functions in the order they were added,
 * copying options into the controls. store() runs each non-empty store function, copying the
 * controls back. The list and button helpers both go through indexed(), which turns the option
 * into a position and falls back to position 0 when that position is out of range.
 */
#include "app/options/optionbindings.h"

#include "app/options/optioncontrols.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

void OptionBindings::add(Show show, Store store)
{
    m_bindings.push_back({std::move(show), std::move(store)});
}

void OptionBindings::check(QAbstractButton* box, bool MergeOptions::* option)
{
    add([box, option](const MergeOptions& o) { box->setChecked(o.*option); },
        [box, option](MergeOptions& o) { o.*option = box->isChecked(); });
}

void OptionBindings::text(QLineEdit* box, QString MergeOptions::* option)
{
    add([box, option](const MergeOptions& o) { box->setText(o.*option); },
        [box, option](MergeOptions& o) { o.*option = box->text(); });
}

void OptionBindings::number(QLineEdit* box, int MergeOptions::* option)
{
    add([box, option](const MergeOptions& o) { box->setText(QString::number(o.*option)); },
        [box, option](MergeOptions& o) { o.*option = box->text().toInt(); });
}

void OptionBindings::indexed(QComboBox* list, Index index, SetIndex setIndex)
{
    add([list, index](const MergeOptions& o) { OptionControls::selectOrFirst(list, index(o)); },
        [list, setIndex](MergeOptions& o) { setIndex(o, list->currentIndex()); });
}

void OptionBindings::indexed(const QList<QAbstractButton*>& buttons, Index index, SetIndex setIndex)
{
    add(
        [buttons, index](const MergeOptions& o) {
            const int value = index(o);
            // A stored value outside the range, such as 5 with two buttons, checks button 0.
            buttons.value(value >= 0 && value < buttons.size() ? value : 0)->setChecked(true);
        },
        [buttons, setIndex](MergeOptions& o) {
            // When no button is checked, the loop ends without a call and the option keeps the
            // value the caller passed in.
            for (int i = 0; i < buttons.size(); ++i) {
                if (buttons[i]->isChecked()) {
                    setIndex(o, i);
                    return;
                }
            }
        });
}

void OptionBindings::show(const MergeOptions& options) const
{
    for (const Binding& binding : m_bindings)
        binding.show(options);
}

void OptionBindings::store(MergeOptions& options) const
{
    for (const Binding& binding : m_bindings) {
        // An empty store marks a show-only binding; skipping it leaves that member as it was.
        if (binding.store)
            binding.store(options);
    }
}
