#pragma once
// The common part of the app's button skins: a button drawn from layers,
// bottom to top (filled rectangles, the host button's icon, its label). Each
// layer has base values, a colour and an opacity; a state's look names only
// what it changes, and every state starts again from the base values. The
// states are "up", "over", "down" and "disabled"; "over" has no look of its
// own. The host button sets the state; each change is drawn at the next pass.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Skin.h"

namespace guide {

class LayeredButtonSkin : public platform::Skin {
 public:
  struct Box {
    double x, y, w, h;
  };
  struct Layer {
    enum class Kind { Fill, Icon, Label };
    std::string name;
    Kind kind;
    std::uint32_t color = 0;
    double alpha = 1;
    Box (*place)(double w, double h);  // where the layer lies in a w by h skin
    double cornerRadius = 0;            // fills only
  };
  // A change of one layer's values in one state.
  struct Look {
    std::string layer;
    std::optional<std::uint32_t> color;
    std::optional<double> alpha;
  };

  static constexpr double LABEL_SIZE = 14;

  // The layers with the values of the current state.
  const std::vector<Layer>& layers() const { return current_; }
  void updateDisplayList(double width, double height) override;

 protected:
  // base: the layers at their base values; skinAlpha: the whole skin's opacity
  // in "disabled".
  LayeredButtonSkin(std::vector<Layer> base, std::vector<Look> up, std::vector<Look> down,
                    std::vector<Look> disabled, double disabledSkinAlpha = 1);
  // The whole w by h skin.
  static Box whole(double w, double h) { return {0, 0, w, h}; }
  // The minimum size the skin gives its host button when it is attached (set
  // before that, in the skin's constructor).
  void setHostMinimumSize(double width, double height);
  void attached() override;

  void stateChanged(const std::string& from, const std::string& to) override;

 private:
  void apply(const std::vector<Look>& looks, double skinAlpha);

  std::vector<Layer> base_;
  std::vector<Layer> current_;
  double minWidth_ = 0;
  double minHeight_ = 0;
};

}  // namespace guide
