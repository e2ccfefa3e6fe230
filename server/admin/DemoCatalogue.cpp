/*
 * Fills a new database with a browsable demo: open competitions with painted pictures, one ended
 * competition with entries and a drawn winner, the coming-soon list, and the house ads. The fixed
 * tables below drive it, and end dates are offsets from the moment of seeding, so the demo looks
 * current whenever it is run. Pictures are painted into a palette image from back to front:
 * gradient, motif, then number. The ended competition needs its steps in order, since players must
 * exist before their entries, and the entries before the draw.
 */
#include "server/admin/DemoCatalogue.h"

#include <sodium.h>

#include <cmath>

#include "server/admin/DemoAds.h"
#include "server/admin/PictureImport.h"
#include "server/admin/PngImage.h"
#include "server/domain/DrawDerivation.h"
#include "server/domain/EndDate.h"
#include "server/domain/RandomIds.h"
#include "server/domain/Winners.h"

namespace brisk::server {
namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;
// Palette indices for the motif, the shadow and the digits. They lie above 127 because the
// background gradient takes entries 0 to 127; a lower value would recolour one of its bands.
constexpr std::uint8_t kAccent = 200;
constexpr std::uint8_t kShadow = 254;
constexpr std::uint8_t kWhite = 255;

struct Theme {
  Rgb top, bottom, accent;
};

// Chosen by picture number modulo the table's size, so with eight themes picture 1 takes the
// second and picture 8 the first.
const Theme kThemes[] = {
    {{255, 140, 66}, {214, 40, 57}, {255, 221, 120}},  {{52, 152, 219}, {20, 50, 120}, {160, 230, 255}},
    {{46, 204, 113}, {12, 90, 60}, {200, 255, 170}},   {{155, 89, 182}, {60, 20, 90}, {250, 190, 255}},
    {{241, 196, 15}, {200, 110, 0}, {255, 255, 200}},  {{26, 188, 156}, {10, 60, 90}, {255, 160, 120}},
    {{231, 76, 60}, {60, 10, 30}, {255, 200, 80}},     {{120, 120, 140}, {30, 30, 40}, {230, 230, 90}},
};

// Digits 3 wide and 5 high, one row a number, bit 2 the left column.
constexpr std::uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// Paints one of six shapes over the background, mostly in the right half so that the number on the
// left stays readable. Themes repeat every 8 pictures and motifs every 6, so a pairing of the two
// comes back only after 24.
void DrawMotif(PngImage& image, int motif) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      bool on = false;
      switch (motif % 6) {
        case 0: on = std::hypot(x - 420, y - 200) < 130 && std::hypot(x - 420, y - 200) > 100; break;  // ring
        case 1: on = ((x + y) / 40) % 2 == 0 && x > 300; break;                                        // stripes
        case 2: on = std::abs(x - 430) + std::abs(y - 200) < 140; break;                               // diamond
        case 3: on = ((x / 50) + (y / 50)) % 2 == 0 && x > 320 && y > 60 && y < 340; break;          // checks
        // A band 40 high whose upper edge swings 60 above and below y 200.
        case 4: on = y > 200 + 60 * std::sin(x / 45.0) && y < 240 + 60 * std::sin(x / 45.0); break;  // wave
        // The half width grows by one pixel for every two rows, from nothing at the top to 124 at
        // y 329.
        case 5: on = y > 80 && y < 330 && std::abs(x - 430) < (y - 80) / 2; break;                    // triangle
      }
      if (on) image.Set(x, y, kAccent);
    }
  }
}

// Each digit takes four cells of `scale` pixels, three for the glyph and one as the gap: at left
// 50 and scale 36 the second digit starts at x 194. `number` must not be negative, because a minus
// sign has no glyph in the table.
void DrawNumber(PngImage& image, int number, int left, int top, int scale) {
  const std::string digits = std::to_string(number);
  for (std::size_t d = 0; d < digits.size(); ++d) {
    const auto& glyph = kDigits[digits[d] - '0'];
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 3; ++col) {
        // Column 0 tests bit 2, so a row value of 6 lights the left and middle cells.
        if (!(glyph[row] & (4 >> col))) continue;
        const int x = left + static_cast<int>(d) * 4 * scale + col * scale;
        const int y = top + row * scale;
        // The shadow reaches only right and down, into cells handled later. A lit neighbour then
        // paints over it, and it stays visible only along the digit's outer edges.
        image.FillRect(x + scale / 6, y + scale / 6, scale, scale, kShadow);
        image.FillRect(x, y, scale, scale, kWhite);
      }
    }
  }
}

struct DemoCompetition {
  const char* name;
  std::int64_t endsIn;  // seconds from now; negative: ended
  // The price of one entry; 0 makes entry free.
  std::int64_t tickets;
  const char* description;
  const char* question;
  const char* answer;
};

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

// The position in this table, counted from 1, is also the picture number. A negative `endsIn` is
// what makes the seeding add players, entries and a winner.
const DemoCompetition kCompetitions[] = {
    {"Daily Free Draw", 20 * kHour, 0, "A gift card for the shop of your choice, drawn every day. Entry is free.",
     "The sun rises in the east. True or false?", "True"},
    {"Mountain Bike", 2 * kHour, 1, "A 21-speed mountain bike for trails and town.",
     "A bicycle has two wheels. True or false?", "True"},
    {"Weekend Getaway", kDay + 3 * kHour, 2, "Two nights for two in a seaside hotel.",
     "Is the sea salty?", "Yes"},
    {"Smart Watch", 10 * kDay, 1, "A water-resistant smart watch with step counting.",
     "A week has eight days. True or false?", "False"},
    {"Noise-Cancelling Headphones", 21 * kDay, 1, "Wireless headphones with a 30-hour battery.",
     "Is sound faster than light?", "No"},
    {"Coffee Machine", 45 * kDay, 3, "A bean-to-cup coffee machine with a milk frother.",
     "Coffee is made from beans. True or false?", "True"},
    {"Games Console", 90 * kDay, 5, "The latest games console with two controllers.",
     "Is chess played on a board of 64 squares?", "Yes"},
    {"Running Shoes", -kDay, 1, "Lightweight running shoes in your size.",
     "A marathon is shorter than 10 km. True or false?", "False"},
};

const char* kRules = "One winner is drawn at random from all entries after the end date. Each entry costs the "
                     "ticket amount shown. The prize cannot be exchanged for cash.";

struct DemoComingSoon {
  const char* name;
  std::int64_t votes;
};
const DemoComingSoon kComingSoon[] = {{"Electric Scooter", 41}, {"Beach Holiday", 17}, {"Tablet", 8}};

// A demo player holding `tickets` tickets.
Result<PlayerId> AddDemoPlayer(Store& store, int number, std::int64_t tickets, std::int64_t at) {
  NewPlayer player;
  const char* names[] = {"Ann", "Ben", "Cleo"};
  player.name = names[number % 3];
  player.surname = "Demo";
  player.email = std::string("demo").append(std::to_string(number + 1)).append("@example.com");
  // The lookup key is the address as it stands.
  player.emailKey = player.email;
  player.cell = "0000000000";
  // Not a verifier of any password: nobody can log in as a demo player.
  player.passwordVerifier.assign(1, '-');
  player.handle = player.name;
  // The random part runs from 0 to 8999, so the suffix always has four digits, 1000 to 9999.
  player.handle.append(std::to_string(1000 + randombytes_uniform(9000)));
  player.tickets = tickets;
  player.coins = 10;
  auto created = BRISK_TRY(store.CreatePlayer(player, at, "seed-demo"));
  // BRISK_TRY passes on a failure of the store itself; a refused player comes back as a successful
  // call with another outcome, so it needs its own check.
  if (created.outcome != CreatePlayerOutcome::Created) return Error{std::string("demo player ").append(player.email)};
  return created.id;
}

}  // namespace

std::string DemoPicturePng(int number) {
  PngImage image(kWidth, kHeight);
  const auto& theme = kThemes[static_cast<std::size_t>(number) % std::size(kThemes)];
  for (int i = 0; i < 128; ++i) {
    // The sum is done in int, so a channel may fall as well as rise: from 52 to 20, step 64 gives
    // 52 - 16 = 36. Steps 0 and 127 give the two end colours exactly.
    auto mix = [i](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a + (b - a) * i / 127); };
    image.SetPaletteColour(static_cast<std::uint8_t>(i), {mix(theme.top.r, theme.bottom.r), mix(theme.top.g, theme.bottom.g),
                                                          mix(theme.top.b, theme.bottom.b)});
  }
  image.SetPaletteColour(kAccent, theme.accent);
  image.SetPaletteColour(kShadow, {20, 20, 30});
  image.SetPaletteColour(kWhite, {255, 255, 255});
  // Spreads the 400 rows over the 128 gradient entries: row 0 takes entry 0, row 200 entry 63 and
  // row 399 entry 127.
  for (int y = 0; y < kHeight; ++y) image.FillRect(0, y, kWidth, 1, static_cast<std::uint8_t>(y * 127 / (kHeight - 1)));
  DrawMotif(image, number);
  // Comes after the motif so that the digits are never painted over.
  DrawNumber(image, number, 50, 110, 36);
  return image.Encode();
}

Result<std::string> SeedDemoCatalogue(Store& store, const Clock& clock, const std::filesystem::path& picturesDir) {
  auto empty = BRISK_TRY(store.IsEmpty());
  if (!empty) return Error{"the database is not empty; seed-demo fills only a new database"};
  // Read once, so that all end dates are measured from the same instant.
  const auto now = clock.Now();
  std::string summary;
  int number = 0;
  for (const auto& demo : kCompetitions) {
    ++number;
    auto picture = BRISK_TRY(StorePicture(DemoPicturePng(number), demo.name, ".png", picturesDir));
    NewCompetition competition{
        demo.name, EndDateAfter(now, demo.endsIn), demo.tickets, demo.description, demo.question, demo.answer, kRules,
        picture};
    // The draw seed has to be in the record before it is stored, as the competition is added only
    // once.
    GiveDrawSeed(competition);
    auto id = BRISK_TRY(store.AddCompetition(competition, now));
    summary.append("competition ").append(std::to_string(id)).append(" \"").append(demo.name);
    summary.append("\" ends ").append(competition.endDate).append("\n");
    if (demo.endsIn >= 0) continue;

    // The ended competition gets entries from demo players while it was open, and its winner.
    const auto whileOpen = now + demo.endsIn - kDay;
    for (int p = 0; p < 3; ++p) {
      // Players 0, 1 and 2 make one, two and three entries, six in all, and each is given tickets
      // for exactly that many.
      const int entries = p + 1;
      auto player = BRISK_TRY(AddDemoPlayer(store, p, entries * demo.tickets, now));
      for (int e = 0; e < entries; ++e) {
        // Starts as a refusal, so that an entry counts as made only if the callback below reports
        // it recorded.
        EntryOutcome outcome = EntryOutcome::UnknownOrClosed;
        // A new id for each entry makes it a request of its own rather than a repeat of the
        // player's last one.
        const RequestKey key{player, NewRandomId(), "seed-demo", {}};
        // The callback hands the outcome out of the store call. The text it returns is empty
        // because no app is waiting for a reply.
        auto entry = store.AddEntry(key, id, Clock::LocalText(whileOpen), whileOpen, [&](const EntryResult& result) {
          outcome = result.outcome;
          return std::string();
        });
        if (!entry) return entry.Failure();
        if (outcome != EntryOutcome::Recorded) return Error{"a demo entry was refused"};
      }
    }
    auto drawn = BRISK_TRY(Winners(store, clock).Draw(id));
    summary.append("  ended; winner ").append(drawn.winnerHandle).append("\n");
  }
  for (const auto& item : kComingSoon) {
    BRISK_TRY(store.AddComingSoon(item.name, item.votes));
    summary.append("coming soon \"").append(item.name).append("\" with ");
    summary.append(std::to_string(item.votes)).append(" votes\n");
  }
  auto ads = BRISK_TRY(SeedDemoAds(store, clock, picturesDir));
  return summary + ads;
}

}  // namespace brisk::server
