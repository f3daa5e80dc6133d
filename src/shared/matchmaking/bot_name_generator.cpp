/*
 * Makes a display name for a bot by joining a random adjective and a random surname with a space,
 * as in "Brave Fox". The two draws are independent, and nothing remembers which names were given
 * out, so two bots may bear the same one. A name must therefore not serve as a key. The words come
 * from two fixed tables, and the generator is the process-wide one, so the caller has no seed to
 * pass.
 */
#include "shared/matchmaking/bot_name_generator.h"

#include <array>

#include "base/random.h"

namespace Qel::Lumo::Shared {
namespace {

// The array takes its size from the list, so a word can be added or removed without another edit.
// The order has no meaning, but a word entered twice would be drawn twice as often. The longest
// words here and among the surnames have 8 letters, so a name has at most 17 characters with its
// space; a longer word raises that limit for whatever displays or stores it.
constexpr std::array Adjectives{
    "Able",     "Agile",  "Amber",   "Ancient",  "Angry",   "Arctic",  "Ashen",    "Atomic",  "Blazing", "Blunt",
    "Bold",     "Brave",  "Brazen",  "Bright",   "Brisk",   "Bronze",  "Calm",     "Careful", "Clever",  "Cobalt",
    "Cold",     "Copper", "Cosmic",  "Crafty",   "Crimson", "Cunning", "Daring",   "Dark",    "Dashing", "Deadly",
    "Deft",     "Dusty",  "Eager",   "Electric", "Elusive", "Fabled",  "Fearless", "Feral",   "Fierce",  "Fiery",
    "Flinty",   "Frosty", "Furious", "Gallant",  "Ghostly", "Gilded",  "Grim",     "Gritty",  "Hardy",   "Hasty",
    "Heavy",    "Hidden", "Hollow",  "Humble",   "Hungry",  "Icy",     "Iron",     "Jagged",  "Jolly",   "Keen",
    "Lively",   "Lone",   "Loud",    "Loyal",    "Lucky",   "Lunar",   "Mad",      "Merry",   "Mighty",  "Molten",
    "Nimble",   "Noble",  "Odd",     "Pale",     "Patient", "Proud",   "Quick",    "Quiet",   "Rapid",   "Reckless",
    "Restless", "Rogue",  "Rowdy",   "Rugged",   "Rusty",   "Savage",  "Scarlet",  "Sharp",   "Silent",  "Sleepy",
    "Sly",      "Smoky",  "Solar",   "Steady",   "Stern",   "Stormy",  "Stout",    "Sturdy",  "Swift",   "Tidy",
    "Tough",    "Vivid",  "Wary",    "Wicked",   "Wild",    "Wily",    "Young",    "Zealous"};

// With 108 adjectives and 236 surnames there are 25,488 different names, which makes repeats rare
// in one room but not impossible.
constexpr std::array Surnames{
    "Abara",  "Abbott",  "Acosta",  "Adler",   "Aguilar", "Ahmed",   "Akers",  "Alvarez",  "Amari",  "Archer",
    "Arden",  "Ashby",   "Baker",   "Banks",   "Barros",  "Bauer",   "Becker", "Bell",     "Berg",   "Bianchi",
    "Bishop", "Blake",   "Bondar",  "Boyd",    "Brandt",  "Brooks",  "Burke",  "Cabral",   "Calder", "Campos",
    "Carver", "Castro",  "Chandra", "Chen",    "Clarke",  "Cole",    "Conti",  "Cooper",   "Costa",  "Crane",
    "Cruz",   "Dahl",    "Dalton",  "Davies",  "Delgado", "Diallo",  "Diaz",   "Dixon",    "Doyle",  "Drake",
    "Dubois", "Dunn",    "Duran",   "Eaton",   "Eklund",  "Ellis",   "Endo",   "Engel",    "Evans",  "Falk",
    "Farah",  "Ferro",   "Finch",   "Fischer", "Fleming", "Flores",  "Flynn",  "Fontaine", "Ford",   "Foster",
    "Fox",    "Frost",   "Fujita",  "Gallo",   "Garcia",  "Garner",  "Gibbs",  "Gomez",    "Grant",  "Graves",
    "Greco",  "Gupta",   "Haas",    "Hale",    "Hansen",  "Harper",  "Hart",   "Hassan",   "Hayes",  "Holm",
    "Horvat", "Hughes",  "Hunt",    "Ibarra",  "Ikeda",   "Ingram",  "Ito",    "Ivanov",   "Jansen", "Jarvis",
    "Jensen", "Jones",   "Jovanov", "Kane",    "Kato",    "Kaya",    "Keller", "Kemp",     "Khan",   "Kim",
    "Klein",  "Knox",    "Kovac",   "Kruger",  "Kumar",   "Lambert", "Lane",   "Lang",     "Larsen", "Laurent",
    "Lee",    "Lima",    "Lind",    "Lopez",   "Lowe",    "Lund",    "Lynch",  "Marsh",    "Mason",  "Mendez",
    "Mensah", "Mercer",  "Meyer",   "Mills",   "Molina",  "Moreau",  "Mori",   "Moss",     "Murray", "Nagy",
    "Nash",   "Navarro", "Nguyen",  "Nielsen", "Nolan",   "Norris",  "Novak",  "Oakes",    "Okafor", "Olsen",
    "Ono",    "Orlov",   "Ortiz",   "Owens",   "Palmer",  "Park",    "Patel",  "Pavlov",   "Perez",  "Petit",
    "Pike",   "Popov",   "Porter",  "Price",   "Quill",   "Quinn",   "Ramos",  "Rao",      "Reed",   "Reyes",
    "Ricci",  "Rivera",  "Rocha",   "Romano",  "Rossi",   "Rowe",    "Ruiz",   "Russo",    "Saito",  "Salazar",
    "Santos", "Sato",    "Sawyer",  "Schmidt", "Shah",    "Shaw",    "Silva",  "Singh",    "Sloan",  "Sokolov",
    "Soto",   "Stone",   "Strand",  "Suzuki",  "Tanaka",  "Tanner",  "Thorne", "Torres",   "Tran",   "Tucker",
    "Turner", "Ueda",    "Ulrich",  "Upton",   "Valdez",  "Vance",   "Varga",  "Vega",     "Vidal",  "Vogel",
    "Volkov", "Voss",    "Wade",    "Wagner",  "Walsh",   "Wang",    "Ward",   "Weber",    "Webb",   "Wells",
    "West",   "Wolfe",   "Wood",    "Wright",  "Yamada",  "Yang",    "Yates",  "Yilmaz",   "York",   "Zamora",
    "Zhang",  "Ziegler", "Zeller",  "Zimmer",  "Zorin",   "Zuber"};

// The draw stays below the given size, so it is a valid index, and the size follows the table. It
// needs a table with at least one word. The result is a string of its own, which lets the caller
// join it with `+`.
std::string AnyOf(const auto& words) {
    return words[Random::Shared().Next(static_cast<int>(words.size()))];
}

} // namespace

std::string BotNameGenerator::GenerateName() {
    // Drawn in a statement of its own, because C++ does not fix which operand of `+` is evaluated
    // first. This way the adjective takes the first draw and the surname the second, whatever the
    // compiler.
    const std::string adjective = AnyOf(Adjectives);
    return adjective + " " + AnyOf(Surnames);
}

} // namespace Qel::Lumo::Shared
