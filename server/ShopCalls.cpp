/*
 * Sells one shop item for crystal: it finds the item's price and effect in the content, applies
 * the effect and then charges and saves. Refusals return before the charge.
 */
#include "server/ShopCalls.h"

#include "server/SerialList.h"
#include "server/UserStore.h"
#include "server/content/ContentNames.h"

ApiAnswer ShopCalls::buyItem(CallContext& c) {
  auto shop = SerialList::serial(c.field("shop_id"));
  std::string id = shop ? std::to_string(*shop) : "";
  const char* EFFECTS = content_names::SHOP_EFFECTS;
  // An item needs a row in both tables, one for its price and one for its effect.
  if (!shop || !c.content.row("master_shop", id) || !c.content.row(EFFECTS, id)) return ApiAnswer::refuse("no_item");
  UserRecord& u = c.me();
  long long price = c.content.number("master_shop", id, "crystal");
  if (u.crystal < price) return ApiAnswer::refuse("crystal");
  std::string effect = c.content.text(EFFECTS, id, "effect");
  long long amount = c.content.number(EFFECTS, id, "amount");
  // Brings stamina up to date first, so stamina_full is judged on the present value.
  UserStore::regenerate(u, c.now);
  if (effect == "stamina") {
    if (u.stamina >= u.staminaMax) return ApiAnswer::refuse("stamina_full");
    u.stamina = u.staminaMax;
    u.staminaStamp = c.now;
  } else if (effect == "ticket") {
    u.ticket = u.ticketMax;
  } else if (effect == "unit_slots") {
    // With 95 slots, an amount of 5 and a unitMax of 100 the purchase passes; from 96 it is
    // refused.
    if (u.unitNumber + amount > u.unitMax) return ApiAnswer::refuse("unit_max");
    u.unitNumber += amount;
  } else if (effect == "deck") {
    if (u.deckNumber + amount > DECK_CAP) return ApiAnswer::refuse("deck_max");
    u.deckNumber += amount;
  } else {
    return ApiAnswer::refuse("no_item");
  }
  u.crystal -= price;
  UserStore::save(c.db, u);
  return ApiAnswer::ok();
}
