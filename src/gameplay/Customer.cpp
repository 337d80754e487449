/*
 * Gives a customer its default look when it is enabled and passes its arrival on to ClientSystem,
 * which does the seating. The colours are written to the referenced materials, while hair and
 * beards are separate objects switched on or off.
 */
#include "gameplay/Customer.h"

#include "gameplay/ClientSystem.h"
#include "platform/engine/Engine.h"
#include "platform/object/Checked.h"

void Customer::describe(engine::ClassBuilder<Customer>& c) {
  c.state("clientSystem", &Customer::clientSystem)
      .field("DefaultHair", &Customer::DefaultHair)
      .field("DefaultShirtMat", &Customer::DefaultShirtMat)
      .field("DefaultHairMat", &Customer::DefaultHairMat)
      .field("DefaultBodyMat", &Customer::DefaultBodyMat)
      .field("DefaultShirtColor", &Customer::DefaultShirtColor)
      .field("DefaultHairColor", &Customer::DefaultHairColor)
      .field("DefaultBodyColor", &Customer::DefaultBodyColor)
      .field("hair", &Customer::hair)
      .field("beard", &Customer::beard)
      .field("animalface", &Customer::animalface)
      .field("glasses", &Customer::glasses)
      .field("customersprite", &Customer::customersprite)
      .field("DefaultBeard", &Customer::DefaultBeard)
      .field("shirtcolor", &Customer::shirtcolor)
      .field("haircolor", &Customer::haircolor)
      .field("bodycolor", &Customer::bodycolor)
      .operation("StatusClient", &Customer::StatusClient);
}

void Customer::on_enable() {
  engine().find_partners(clientSystem);
  defualtcustomer();
}

// Hair, beard and colours only, on purpose: a mask or glasses worn when the customer was dismissed is
// still on when the same customer comes again in the scene.
void Customer::defualtcustomer() {
  for (const ObjectRef& h : hair) engine::set_active(h, false);
  for (const ObjectRef& b : beard) engine::set_active(b, false);
  // Comes after the loops, so the default hair ends up active even if the hair list names it too.
  engine::set_active(DefaultHair, true);
  if (DefaultHairMat) DefaultHairMat->set_colour(DefaultHairColor);
  if (DefaultBodyMat) DefaultBodyMat->set_colour(DefaultBodyColor);
  if (DefaultShirtMat) DefaultShirtMat->set_colour(DefaultShirtColor);
}

void Customer::StatusClient() {
  // The report carries no customer: ClientSystem seats whichever one its index selects, not
  // necessarily the caller. Without a ClientSystem the report is dropped.
  if (clientSystem) clientSystem->ClientStatusCheck();
}
