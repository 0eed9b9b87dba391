#pragma once
// The detail screen of one listing, or of one event with the listing where it
// takes place. Pushed without data: it reads the model's selectedLocationObject
// and selectedEventObject when created and builds its title, picture, detail
// rows (DetailRow, drawn by LocationListItemRenderer), phone, directions, map,
// deals and share buttons from them. Its My Trips toggle is keyed by
// (listing id, event id, 0); it stays disabled without a key and from each
// request until the model's answer (ISMYTRIP / ISNOTMYTRIP).
//
// An event's listing is looked up by the opener before the push; the model
// answers in the order asked, so by the screen's first My Trips answer the
// lookup has answered too. When it brought the event's listing the screen
// takes it, asks about the saved item under the new key, and rebuilds itself
// on that answer. The back button clears both selection fields and pops.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/data/BindableList.h"
#include "platform/http/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Group.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/Screen.h"

namespace guide {

class LocationModel;

class LocationDetailView : public platform::Screen {
 public:
  static inline const std::string myTripsOn = "assets/icons/myTripsOn.png";
  static inline const std::string myTripsOff = "assets/icons/myTripsOff.png";
  static inline const std::string ADD_LABEL = "Add To My Trips";
  static inline const std::string REMOVE_LABEL = "Remove From My Trips";

  LocationDetailView();
  void created() override;
  void removed() override;

  // The directions link from the model's current position to the listing;
  // empty without a position or a listing.
  std::string directionsLink() const;

  const platform::RecordPtr& locationObject() const { return _locationObject; }
  const platform::RecordPtr& eventObject() const { return _eventObject; }
  const platform::RecordList& listDP() const { return _listDP; }
  const platform::RecordList& locationDeals() const { return _locationDeals; }
  bool hasDeals() const { return _hasDeals; }
  std::uint32_t tripLocID() const { return _tripLocID; }
  std::uint32_t tripEventID() const { return _tripEventID; }
  bool isInMyTrips() const { return _isInMyTrips; }

  bool hasPhone = false;
  bool directionsEnabled = true;

 private:
  void show();
  void addEventRows(std::vector<platform::RecordPtr>& rows);
  void addListingRows(std::vector<platform::RecordPtr>& rows);
  void collectDeals();
  void requestPicture();
  void setPhone();
  void setMapButton();
  void computeKey();
  void checkMyTrips();
  bool followEventLocation();
  void myTripsAnswer(bool saved);
  void toggleMyTrips();
  void pushWithListing(const std::string& screen, platform::Value data);

  LocationModel* model_ = nullptr;
  platform::RecordPtr _locationObject;
  platform::RecordPtr _eventObject;
  platform::RecordList _listDP;
  platform::RecordList _locationDeals;
  bool _hasDeals = false;
  std::uint32_t _tripLocID = 0;
  std::uint32_t _tripEventID = 0;
  bool _isInMyTrips = false;
  bool rebuildOnAnswer_ = false;

  platform::Label* titleLabel_;
  platform::Label* subTitleLabel_;
  platform::Image* locationDetailImage_;
  platform::List* itemList_;
  platform::Button* myTripsImage_;
  platform::Group* listingButtons_;
  platform::Button* phoneButton_;
  platform::Button* directionsButton_;
  platform::Button* mapButton_;
  platform::Button* viewDealsButton_;
  platform::Button* socialButton_;
  platform::HttpRequest pictureRequest_;
  std::string pictureBytes_;
};

}  // namespace guide
