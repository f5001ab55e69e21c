#pragma once
// A weapon's firing mode; its values come with the weapons.
namespace kyv {

class WeaponMode {
public:
    // The neutral mode.
    WeaponMode() = default;
};

} // namespace kyv
