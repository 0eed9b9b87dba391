#pragma once
// The base of the six category list screens. A subclass names its category;
// each activation makes that category the model's current one, runs its
// unfiltered query on the first visit of the run (and then slides up the
// filter screen), and shows the category's collection, drawn by
// ToDoListItemRenderer. The view state "noResults" stands in for the list
// while the collection is empty after the category has had an answer. A row
// tap selects that listing with no event and pushes LocationDetailView.
#include <optional>
#include <string>
#include <string_view>

#include "guide/models/LocationModel.h"
#include "platform/data/BindableList.h"
#include "platform/events/Subscription.h"
#include "platform/ui/Screen.h"

namespace platform {
class List;
}  // namespace platform

namespace guide {

class ToDoListView : public platform::Screen {
 public:
  // One listing category: its ToDoSection name, the model's collection and
  // query for it, and the screen's title.
  struct Category {
    std::string_view name;
    platform::RecordList LocationModel::*collection;
    void (LocationModel::*query)(bool filtered, bool nearMe);
    std::string_view title;
  };

  ToDoListView();

  void activated() override;
  void removed() override;

  // Pushes ToDoFilterView over this screen (slide up), with context() as its context.
  void pushFilterView();

  // The category name this screen serves; "default" until its first activation.
  const std::string& context() const { return context_; }
  // The rows shown: the category's collection once activated.
  const platform::RecordList& dp() const { return *dp_; }

 protected:
  explicit ToDoListView(const Category& category);

 private:
  void showResultsState();
  void rowTapped();

  std::optional<Category> category_;
  std::string context_ = "default";
  platform::RecordList noRows_;
  platform::RecordList* dp_ = &noRows_;
  platform::List* list_ = nullptr;
  bool firstVisit_ = false;
  platform::Subscription received_;
};

}  // namespace guide
