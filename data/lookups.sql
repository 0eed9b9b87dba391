-- The choice lists of the sample guide and of generated guides: applied after
-- schema.sql. Written by tools/sample-data/make_sample_data.py.

INSERT INTO listingcategories (ListingCategoryID, ListingCategory) VALUES
  (1, 'Dining'),
  (2, 'Accommodations'),
  (3, 'Nightlife'),
  (4, 'Attractions'),
  (5, 'Shopping'),
  (6, 'Tours');

INSERT INTO neighborhoods (NeighborhoodID, Neighborhood) VALUES
  (1, 'Lantern Quarter'),
  (2, 'Saltreed'),
  (3, 'Ferrowharf'),
  (4, 'Cobbler''s Row'),
  (5, 'Bellhollow'),
  (6, 'Marigold Flats'),
  (7, 'Tidewell'),
  (8, 'Quillon Heights'),
  (9, 'Orvane Park');

INSERT INTO cuisines (CuisineID, CuisineName) VALUES
  (1, 'Seafood'),
  (2, 'Creole'),
  (3, 'Italian'),
  (4, 'Vietnamese'),
  (5, 'Barbecue'),
  (6, 'Bakery & Café'),
  (7, 'Mexican'),
  (8, 'Vegetarian'),
  (9, 'Steakhouse'),
  (10, 'Japanese'),
  (11, 'Mediterranean'),
  (12, 'Cajun');

INSERT INTO openfor (OpenForID, OpenForName) VALUES
  (1, 'Breakfast'),
  (2, 'Brunch'),
  (3, 'Lunch'),
  (4, 'Dinner'),
  (5, 'Late Night');

INSERT INTO priceranges (PriceRangeID, PriceRangeName) VALUES
  (1, '$'),
  (2, '$$'),
  (3, '$$$'),
  (4, '$$$$');

INSERT INTO accommodationtypes (AccommodationTypeID, AccommodationType) VALUES
  (1, 'Hotel'),
  (2, 'Bed & Breakfast'),
  (3, 'Guest House'),
  (4, 'Boutique Hotel'),
  (5, 'Inn'),
  (6, 'Hostel'),
  (7, 'Suites');

INSERT INTO amenities (AmenityID, Amenity) VALUES
  (1, 'Pool'),
  (2, 'Free Wi-Fi'),
  (3, 'Parking'),
  (4, 'Fitness Room'),
  (5, 'Pets Allowed'),
  (6, 'Restaurant On Site'),
  (7, 'Courtyard'),
  (8, 'Airport Shuttle'),
  (9, 'Accessible Rooms');

INSERT INTO nightlifefeatures (NightlifeFeatureID, NightlifeFeature) VALUES
  (1, 'Live Music'),
  (2, 'Dance Floor'),
  (3, 'Jazz'),
  (4, 'Brass Band'),
  (5, 'Cocktail Lounge'),
  (6, 'Karaoke'),
  (7, 'Sports Bar'),
  (8, 'Outdoor Patio'),
  (9, 'Comedy');

INSERT INTO attractiontypes (AttractionTypeID, AttractionType) VALUES
  (1, 'Museum'),
  (2, 'Park & Garden'),
  (3, 'Historic Site'),
  (4, 'Gallery'),
  (5, 'Cemetery'),
  (6, 'Family Fun'),
  (7, 'Architecture'),
  (8, 'Music Hall'),
  (9, 'Zoo & Aquarium');

INSERT INTO shoppingtypes (ShoppingTypeID, ShoppingType) VALUES
  (1, 'Antiques'),
  (2, 'Art & Crafts'),
  (3, 'Books'),
  (4, 'Fashion'),
  (5, 'Food & Spices'),
  (6, 'Gifts & Souvenirs'),
  (7, 'Jewelry'),
  (8, 'Markets'),
  (9, 'Music & Records');

INSERT INTO tourtypes (TourTypeID, TourType) VALUES
  (1, 'Walking'),
  (2, 'Bus'),
  (3, 'Boat'),
  (4, 'Ghost & Haunted'),
  (5, 'Wetlands'),
  (6, 'Food & Cocktail'),
  (7, 'Bicycle'),
  (8, 'Carriage');

INSERT INTO categories (id, name) VALUES
  (1, 'Music'),
  (2, 'Festivals'),
  (3, 'Food & Drink'),
  (4, 'Arts'),
  (5, 'Family'),
  (6, 'Sports'),
  (7, 'Nightlife'),
  (7, 'Concerts'),
  (8, 'Theatre'),
  (9, 'Tours & Talks');
