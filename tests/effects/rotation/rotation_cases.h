/*
 * Holds the expected attribute text against which the catalogue tests check the registered
 * effects. Sorted and joined by "[None]", the names must equal the registry's entries, so an
 * effect added to or dropped from the family needs the same change here. The first attribute
 * string is compared with what a fresh clone writes, and with what an element read without
 * attributes writes back. The second string is read into an effect, written out again and compared
 * with the element it came from. Both comparisons are of whole text, so attribute order, spacing
 * and number format count as much as the values.
 */
#pragma once
// The 28 rotation effects in files, one row each: the attributes a new one
// writes, and other values it reads and writes back unchanged.
#include <vector>

#include "../support/fx_catalogue_support.h"

namespace rotationtest {

// Each row gives the name, the defaults and the changed values, in that order. Row order is free,
// since the tests look effects up by name and sort the list, but a name given twice would no
// longer match the registry. The changed string must carry every attribute the effect writes: one
// left out would come back with its default and break the match. Its values must also survive
// reading as they stand. "Drop Flip" can use distance -40, which returns as -40, but not 2.5,
// which is cut to 2, nor 5000000, which is held at 100000.
inline const std::vector<fxtest::XmlCase> kCases = {
    {"360", "apply=\"letter\" apply_delay=\"1000\" display=\"left_to_right\" rotate_speed=\"3000\"",
        "apply=\"word\" apply_delay=\"250\" display=\"random\" rotate_speed=\"1750\""},
    {"Diamond Twist", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"word\" apply_delay=\"400\" display=\"middle_out\" speed=\"1500\""},
    {"Double Dip", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"800\" scale_factor=\"3\"",
        "apply=\"line\" apply_delay=\"0\" display=\"middle_in\" speed=\"1200\" scale_factor=\"2.5\""},
    {"Double Quarter Turn", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"all\" apply_delay=\"100\" display=\"right_to_left\" speed=\"0\""},
    {"Flip In Split", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"2000\"",
        "apply=\"line\" apply_delay=\"150\" display=\"middle_in_rl\" speed=\"2500\""},
    {"Multi Skew", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"500\"",
        "apply=\"paragraph\" apply_delay=\"900\" display=\"middle_out_rl\" speed=\"83\""},
    {"Quarter Turn", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"word\" apply_delay=\"300\" display=\"middle_in_lr\" speed=\"1700\""},
    {"Skew", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" fade_speed=\"2000\" cw=\"false\"",
        "apply=\"line\" apply_delay=\"50\" display=\"middle_out\" fade_speed=\"1000\" cw=\"true\""},
    {"Drop Flip", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"2000\" distance=\"100\"",
        "apply=\"word\" apply_delay=\"150\" display=\"middle_out_lr\" speed=\"1500\" distance=\"-40\""},
    {"Flying Roll", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"line\" apply_delay=\"400\" display=\"right_to_left\" speed=\"1100\""},
    {"Kick In", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"2000\"",
        "apply=\"all\" apply_delay=\"0\" display=\"middle_in_rl\" speed=\"750\""},
    {"Revert", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\" revert_delay=\"500\"",
        "apply=\"word\" apply_delay=\"300\" display=\"random\" speed=\"800\" revert_delay=\"0\""},
    {"Revert 2", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\" revert_delay=\"500\"",
        "apply=\"line\" apply_delay=\"100\" display=\"middle_in\" speed=\"1200\" revert_delay=\"2500\""},
    {"Small Roll", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"paragraph\" apply_delay=\"250\" display=\"middle_out\" speed=\"600\""},
    // The whole text turns: only the speed is saved.
    {"Spinner", "speed=\"2000\"", "speed=\"1500\""},
    {"Spinner Horizontal", "apply=\"letter\" apply_delay=\"100\" display=\"left_to_right\" speed=\"100\"",
        "apply=\"word\" apply_delay=\"200\" display=\"middle_out_rl\" speed=\"2500\""},
    // The loop's radius is neither written nor read.
    {"Spiral", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"400\"",
        "apply=\"line\" apply_delay=\"700\" display=\"right_to_left\" speed=\"250\""},
    {"Turn Up", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"all\" apply_delay=\"50\" display=\"middle_in_lr\" speed=\"1900\""},
    {"Twist",
        "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\" scale_factor=\"7\" "
        "clockwise=\"true\"",
        "apply=\"word\" apply_delay=\"250\" display=\"random\" speed=\"1125\" scale_factor=\"2.5\" "
        "clockwise=\"false\""},
    {"Twist 2",
        "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\" scale_factor=\"7\" "
        "clockwise=\"true\"",
        "apply=\"line\" apply_delay=\"0\" display=\"middle_out\" speed=\"300\" scale_factor=\"-1.5\" "
        "clockwise=\"false\""},
    {"Spin Thru", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\" end_scale=\"5\"",
        "apply=\"word\" apply_delay=\"0\" display=\"right_to_left\" speed=\"800\" end_scale=\"3.25\""},
    {"Stair Flip", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\" stair_size=\"50\"",
        "apply=\"all\" apply_delay=\"300\" display=\"random\" speed=\"1250\" stair_size=\"-20\""},
    {"Turn In From Left", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"word\" apply_delay=\"100\" display=\"middle_out_lr\" speed=\"700\""},
    {"Turn In From Right", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"paragraph\" apply_delay=\"250\" display=\"middle_in\" speed=\"1900\""},
    {"Whirlpool",
        "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"2000\" radius=\"50\" "
        "clockwise=\"true\"",
        "apply=\"word\" apply_delay=\"350\" display=\"middle_out\" speed=\"1200\" radius=\"-30\" "
        "clockwise=\"false\""},
    {"Whirlpool Alternate",
        "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"2000\" radius=\"50\" "
        "clockwise=\"true\"",
        "apply=\"line\" apply_delay=\"50\" display=\"right_to_left\" speed=\"900\" radius=\"120\" "
        "clockwise=\"false\""},
    {"Wide Turn", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"2000\" radius=\"50\"",
        "apply=\"all\" apply_delay=\"0\" display=\"random\" speed=\"2500\" radius=\"0\""},
    {"Wide Turn Big", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"2000\" radius=\"50\"",
        "apply=\"word\" apply_delay=\"600\" display=\"middle_in_lr\" speed=\"3000\" radius=\"75\""},
};

} // namespace rotationtest
