#include "rules/CoinDropSimulation.h"

#include <box2d/box2d.h>

namespace brisk::rules {
namespace {

// Board units to Box2D's metres, at one board's scale.
struct Scale {
  float unitsPerMetre = 1.0f;
  float Metres(float units) const { return units / unitsPerMetre; }
};

b2FixtureDef FixtureOf(const b2Shape& shape, const Material& material) {
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.density = 1.0f;
  fixture.friction = material.friction;
  fixture.restitution = material.restitution;
  return fixture;
}

void AddRectangle(b2Body& board, Scale scale, const Rectangle& rectangle, const Material& material) {
  b2PolygonShape shape;
  shape.SetAsBox(scale.Metres(rectangle.halfWidth), scale.Metres(rectangle.halfHeight),
                 b2Vec2(scale.Metres(rectangle.x), scale.Metres(rectangle.y)), 0.0f);
  const b2FixtureDef fixture = FixtureOf(shape, material);
  board.CreateFixture(&fixture);
}

void AddCircle(b2Body& board, Scale scale, const Circle& circle, const Material& material) {
  b2CircleShape shape;
  shape.m_p.Set(scale.Metres(circle.x), scale.Metres(circle.y));
  shape.m_radius = scale.Metres(circle.radius);
  const b2FixtureDef fixture = FixtureOf(shape, material);
  board.CreateFixture(&fixture);
}

// An integer mix of the seed (the finaliser of a well-known 32-bit hash), so that neighbouring seeds
// shift the release differently.
std::uint32_t Mix(std::uint32_t value) {
  value ^= value >> 16;
  value *= 0x7feb352dU;
  value ^= value >> 15;
  value *= 0x846ca68bU;
  value ^= value >> 16;
  return value;
}

}  // namespace

// Counts the coin's touches of the board. Listening changes nothing in the simulation: a drop
// lands the same with or without it.
class HitCounter final : public b2ContactListener {
 public:
  void BeginContact(b2Contact*) override { ++hits; }
  int hits = 0;
};

struct CoinDropSimulation::World {
  b2World world{b2Vec2(0.0f, 0.0f)};
  b2Body* coin = nullptr;
  HitCounter hitCounter;
};

float ReleasePerturbation(std::uint32_t seed) {
  const std::uint32_t mixed = Mix(seed);
  const float magnitude = 0.5f + static_cast<float>(mixed % 201U) / 100.0f;
  return (mixed & 0x80000000U) != 0 ? -magnitude : magnitude;
}

std::optional<CoinDropSimulation> CoinDropSimulation::Start(int boardVersion, std::uint32_t seed,
                                                            std::int32_t releaseX) {
  if (!IsOnSlide(boardVersion, releaseX)) return std::nullopt;
  return CoinDropSimulation(*FindCoinDropBoard(boardVersion),
                            static_cast<float>(releaseX) + ReleasePerturbation(seed));
}

// Every drop builds its world in the same order (solids, pegs, then the coin): Box2D's results
// depend on the order in which bodies and contacts were made.
CoinDropSimulation::CoinDropSimulation(const CoinDropBoard& board, float releaseX)
    : board_(&board), world_(std::make_unique<World>()) {
  const Scale scale{board.unitsPerMetre};
  b2World& world = world_->world;
  world.SetGravity(b2Vec2(0.0f, board.gravity));
  world.SetContactListener(&world_->hitCounter);
  // The board is one static body: every shape of it is a fixture there.
  const b2BodyDef boardDef;
  b2Body& fixed = *world.CreateBody(&boardDef);
  for (const Rectangle& solid : board.solids) AddRectangle(fixed, scale, solid, board.solidMaterial);
  for (const Circle& peg : board.pegs) AddCircle(fixed, scale, peg, board.pegMaterial);

  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(scale.Metres(releaseX), scale.Metres(board.slideY));
  // A coin that does not turn keeps its face readable and rolls off pegs instead of sticking.
  def.fixedRotation = true;
  world_->coin = world.CreateBody(&def);
  b2CircleShape shape;
  shape.m_radius = scale.Metres(board.coinRadius);
  const b2FixtureDef fixture = FixtureOf(shape, board.coinMaterial);
  world_->coin->CreateFixture(&fixture);
}

CoinDropSimulation::CoinDropSimulation(CoinDropSimulation&&) noexcept = default;
CoinDropSimulation& CoinDropSimulation::operator=(CoinDropSimulation&&) noexcept = default;
CoinDropSimulation::~CoinDropSimulation() = default;

void CoinDropSimulation::Step() {
  if (steps_ >= kMaxSteps || Resting()) return;
  world_->world.Step(kStepSeconds, kVelocityIterations, kPositionIterations);
  ++steps_;
  if (landedSlot_) return;
  const BoardPoint centre = CoinCentre();
  if (centre.y >= board_->landedY) landedSlot_ = SlotAt(*board_, centre.x);
}

int CoinDropSimulation::Hits() const { return world_->hitCounter.hits; }

bool CoinDropSimulation::Resting() const { return landedSlot_.has_value() && !world_->coin->IsAwake(); }

std::optional<int> CoinDropSimulation::RunToEnd() {
  while (!Over()) Step();
  return landedSlot_;
}

BoardPoint CoinDropSimulation::CoinCentre() const {
  const b2Vec2 position = world_->coin->GetPosition();
  return {position.x * board_->unitsPerMetre, position.y * board_->unitsPerMetre};
}

std::optional<int> ReplayCoinDrop(int boardVersion, std::uint32_t seed, std::int32_t releaseX) {
  std::optional<CoinDropSimulation> drop = CoinDropSimulation::Start(boardVersion, seed, releaseX);
  if (!drop) return std::nullopt;
  return drop->RunToEnd();
}

}  // namespace brisk::rules
