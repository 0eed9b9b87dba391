#pragma once
// The first screen of the content pane: six picture tiles and four header
// buttons. The home configuration is handled once per run, when it arrives,
// whichever screens are live then (the first home screen leaves the handling
// with the model): the custom fields, the tiles' codes, whether the featured
// window is open and the tiles' pictures land in the guide model, and the
// menu loses its "Featured" row when no tile opens the featured page. A page
// without custom fields gives every tile no code. Every home screen shows the
// pictures already in the model, also those that land there later (each is
// announced on the model with TILE_PICTURE_LOADED). A tile opens its section
// through the shell without a cross-fade; a header button pushes its screen on top.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "guide/events/HomeConfigReadyEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

namespace guide {

class HomeView : public platform::Screen {
 public:
  static constexpr std::size_t TILES = 6;
  // Each tile's width and height: three tiles to a row on the authored 320-pixel width.
  static constexpr double TILE_SIZE = 106;
  static inline const std::string FEATURED_CODE = "1-0";
  static inline const std::string TILE_PICTURE_LOADED = "tilePictureLoaded";

  // One section code: a screen to show (empty for none) and, for "things_to_do", the menu.
  struct SectionCode {
    std::string name;
    std::string code;
    std::string screen;
  };
  static const std::vector<SectionCode> _sectionsMap;

  HomeView();

  void created() override;
  void init();
  // Handles the first configuration announced to the current model; later ones change nothing.
  static void homeConfigReadyHandler(const HomeConfigReadyEvent& event);
  // Opens the section of a code; "external" and unknown codes do nothing.
  void processButtonClick(std::string_view code);

  // The code tile n (1 to 6) opens now, from the stored custom fields.
  std::optional<std::string> tileCode(std::size_t n) const;

 private:
  static void handleConfiguration(const platform::Value& homeConfig);
  static void loadTilePicture(std::size_t n, const std::optional<std::string>& address);
  void showTilePictures();

  std::array<platform::Image*, TILES> homeImages_{};
};

}  // namespace guide
